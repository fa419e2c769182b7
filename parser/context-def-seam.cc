/*
 * Defines the one shared table, whose members stay null until installed.
 */
#include "context-def-seam.hh"

Context_def_seam context_def_seam;
