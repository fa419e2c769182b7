#include "guarded-callback.hh"

#include "grob.hh"
#include "warn.hh"

#include <string>

void
report_callback_exception (SCM me, char const *name, char const *what) noexcept
{
  // Out of memory, the message may fail too; the fallback still counts.
  try
    {
      std::string const m = std::string (name) + " failed: " + what;
      if (Grob *g = unsmob<Grob> (me))
        g->programming_error (m);
      else
        programming_error (m);
    }
  catch (...)
    {
    }
}
