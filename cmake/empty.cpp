// Placeholder so that an object library without sources yet still builds.
