// The plug-in library: everything it holds comes from the plug-in's sources, linked whole.
