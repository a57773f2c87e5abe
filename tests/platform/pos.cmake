# ESC/POS driver tests.
