/*
 * Each reporting method builds a Located from origin () and its text, then passes the resulting
 * message and location on. The rewriting itself sits behind the function pointer
 * diagnostics_locate, so the code here handles Input only by reference and pointer.
 */
#include "diagnostics.hh"

#include "warn.hh"

// An object with an origin reports through its Input's located message
// and prefix; every operation ends in the global function of its name.

void (*diagnostics_locate) (Input const &, std::string *, std::string *)
  = nullptr;

Diagnostics const *running_callback_place = nullptr;

namespace
{
struct Located
{
  std::string message;
  std::string location;

  Located (Input const *origin, std::string const &text) : message (text)
  {
    // Without an origin, or before the hook is installed, the text stays as given and the location
    // stays empty.
    if (origin && diagnostics_locate)
      diagnostics_locate (*origin, &message, &location);
  }
};
} // namespace

void
Diagnostics::error (std::string const &message) const
{
  // The call below needs its leading ::, since a bare name would find the member function first.
  Located const l (origin (), message);
  ::error (l.message, l.location);
}

void
Diagnostics::non_fatal_error (std::string const &message) const
{
  Located const l (origin (), message);
  ::non_fatal_error (l.message, l.location);
}

void
Diagnostics::warning (std::string const &message) const
{
  Located const l (origin (), message);
  ::warning (l.message, l.location);
}

void
Diagnostics::programming_error (std::string const &message) const
{
  Located const l (origin (), message);
  ::programming_error (l.message, l.location);
}

void
Diagnostics::message (std::string const &message) const
{
  Located const l (origin (), message);
  ::message (l.message, true, l.location);
}

void
Diagnostics::debug_output (std::string const &message) const
{
  Located const l (origin (), message);
  ::debug_output (l.message, true, l.location);
}
