// Replaced by the settings holder.
