# Station registry and print lists.
