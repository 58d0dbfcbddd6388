"""The checks of single stages, by subject."""
