# Print service tests.
