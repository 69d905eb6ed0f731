// Replaced by the application and form classes.
