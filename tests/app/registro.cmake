# Registry window pattern tests.
