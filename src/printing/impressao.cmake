# Print service targets.
