#ifndef SVG_PARSE_HH
#define SVG_PARSE_HH

#include "stencil.hh"

#include <string>

// S drawn by the SVG back end's procedures, as the paper outputter hands
// them over, inside a bare svg root.
std::string render (Stencil const &s);

// The elements of DOC as a real XML parser reads them, one line each:
// the depth, the tag and the attributes sorted by name; "" when python3
// is missing, "PARSE ERROR ..." when the document is not well-formed.
std::string parse_svg (std::string const &doc);

// The output of COMMAND run on a temporary file holding DOC, with whether
// it exited with status 0.
std::string run_on_document (std::string const &doc,
                             std::string const &command, bool *succeeded);

#endif // SVG_PARSE_HH
