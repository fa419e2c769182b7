#ifndef PFB_HH
#define PFB_HH

#include <string>

// The PFA text of the Type 1 font PFB, given in its segmented binary
// form.  A broken segment chain is fatal, before anything is converted.
std::string pfb2pfa (std::string const &pfb);

#endif // PFB_HH
