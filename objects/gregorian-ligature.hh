#ifndef GREGORIAN_LIGATURE_HH
#define GREGORIAN_LIGATURE_HH

#include "vora-guile-macros.hh"

#include <string>

class Grob;

// The prefixes of a chant head and how it meets its neighbours.
class Gregorian_ligature
{
public:
  // Bits of a head's prefix-set, in the order messages list them.
  enum Prefix
  {
    VIRGA = 1,
    STROPHA = 2,
    INCLINATUM = 4,
    AUCTUM = 8,
    DESCENDENS = 16,
    ASCENDENS = 32,
    ORISCUS = 64,
    QUILISMA = 128,
    DEMINUTUM = 256,
    CAVUM = 512,
    LINEA = 1024,
    PES_OR_FLEXA = 2048,
  };
  // Bits of a head's context-info.
  enum Context_info
  {
    PES_BOTTOM = 1,
    PES_TOP = 2,
    FLEXA_FIRST = 4,
    FLEXA_SECOND = 8,
    AFTER_DEMINUTUM = 32,
    STACKED = 256,
  };
  static int const prefix_count = 12;
  // The grob property of the prefix with bit 1 << I.
  static SCM prefix_property (int i);
  // Its name in messages.
  static char const *const prefix_names[prefix_count];

  // The prefixes of ME's prefix-set but pes_or_flexa, as "virga, auctum".
  static std::string prefixes_to_str (Grob *me);
};

// The exact integer property SYM of ME, else 0.
int ligature_int_property (Grob *me, SCM sym);

#endif // GREGORIAN_LIGATURE_HH
