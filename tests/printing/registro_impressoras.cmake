# Printer registry tests.
