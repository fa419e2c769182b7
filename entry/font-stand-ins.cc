// Empty start-up stand-ins for the font layer; its own (strong)
// definitions replace them at link time.
#include "entry-internal.hh"

__attribute__ ((weak)) void
init_fontconfig ()
{
}

__attribute__ ((weak)) void
init_freetype ()
{
}

__attribute__ ((weak)) void
vo_reset_all_fonts ()
{
}
