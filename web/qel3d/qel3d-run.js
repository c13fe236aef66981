// The same viewer, for pages that load it as a module.
import "./qel3d-classic.js";
