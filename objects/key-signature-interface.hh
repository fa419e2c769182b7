#ifndef KEY_SIGNATURE_INTERFACE_HH
#define KEY_SIGNATURE_INTERFACE_HH

#include "vora-guile-macros.hh"

// A key signature or cancellation: its accidentals glued side by side,
// the first entry rightmost.
class Key_signature_interface
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM));
};

#endif // KEY_SIGNATURE_INTERFACE_HH
