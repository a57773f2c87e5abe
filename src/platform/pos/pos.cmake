# ESC/POS driver and its ports (target quelvo_pos): see ImpressoraPos.h.
