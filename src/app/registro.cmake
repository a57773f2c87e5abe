# Registry and search window patterns (quelvo_ui_registro).
