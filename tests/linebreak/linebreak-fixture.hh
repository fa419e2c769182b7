#ifndef LINEBREAK_FIXTURE_HH
#define LINEBREAK_FIXTURE_HH

#include "breaking-fixture.hh"

#include "output-def.hh"
#include "spaceable-grob.hh"
#include "spring.hh"

#include <string>
#include <vector>

// A processed fixture whose gap k (column k to k + 1) has the spring
// SPRINGS[k], stored from the column and its start-of-line piece to the
// next column and its end-of-line piece.
inline void
add_springs (Breaking_fixture &f, std::vector<Spring> const &springs)
{
  for (vsize k = 0; k < springs.size () && k + 1 < f.columns.size (); k++)
    {
      Paper_column *a = f.columns[k];
      Paper_column *b = f.columns[k + 1];
      for (Grob *from : {static_cast<Grob *> (a), static_cast<Grob *> (a->find_prebroken_piece (RIGHT))})
        for (Grob *to : {static_cast<Grob *> (b), static_cast<Grob *> (b->find_prebroken_piece (LEFT))})
          if (from && to)
            Spaceable_grob::add_spring (from, to, springs[k]);
    }
}

inline void
set_layout (Breaking_fixture &f, char const *name, SCM value)
{
  f.layout->set_variable (scm_from_utf8_symbol (name), value);
}

// Runs F, returning what it logged at debug level.
template <class F>
std::string
logged (F f)
{
  return logged_at_debug (f);
}

inline int
occurrences (std::string const &text, std::string const &what)
{
  int n = 0;
  for (size_t p = text.find (what); p != std::string::npos;
       p = text.find (what, p + 1))
    n++;
  return n;
}

#endif // LINEBREAK_FIXTURE_HH
