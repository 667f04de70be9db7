# Installed later once the targets exist.
