// Keeps a folder target valid before it has sources of its own.
