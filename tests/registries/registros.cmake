# Station registry and print list tests.
