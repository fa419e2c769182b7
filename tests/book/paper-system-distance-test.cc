/*
 * Checks the least distance at which one paper system can stand below another. Skylines decide if
 * both systems have them, otherwise the vertical extents of the stencils do, and a system without
 * a stencil gives minus infinity. Arguments that are not paper systems raise an error naming their
 * position.
 */
#include "book-test.hh"

#include "paper-system.hh"
#include "prob.hh"
#include "skyline-pair.hh"
#include "stencil.hh"
#include "vora-guile.hh"

namespace
{
using Paper_system_distance = Book_test;

// A paper system bound to NAME whose stencil spans [down, up]; with
// skylines of the box [0, 4] x [sky_down, sky_up] when SKY.
void
make_system (char const *name, double down, double up, bool sky,
             double sky_down = 0, double sky_up = 0)
{
  Prob *ps = make_paper_system (SCM_EOL);
  define (name, ps->unprotect_self ());
  // The stencil has an empty expression; only its box counts here.
  paper_system_set_stencil (
    ps, Stencil (Box (Interval (0, 4), Interval (down, up)), SCM_EOL));
  if (sky)
    set_property (ps, "vertical-skylines",
                  Skyline_pair (Box (Interval (0, 4), Interval (sky_down, sky_up)),
                                X)
                    .smobbed_copy ());
}

TEST_F (Paper_system_distance, skylines_or_extents)
{
  make_system ("above", -3, 2, true, -1, 1);
  make_system ("below", -1, 4, false);
  make_system ("below-sky", -1, 4, true, 0, 0.5);
  make_system ("bare", 0, 0, false);
  // make_system gives every system a stencil, so it is taken away again here.
  set_property (unsmob<Prob> (scm_c_eval_string ("bare")), "stencil", SCM_EOL);
  struct
  {
    // By extents, the top of below at 4 must clear the bottom of above at -3, giving 7. By
    // skylines it is 0.5 and -1, giving 1.5.
    char const *expr, *result;
  } const cases[] = {
    // Skylines on one system only: the stencils' extents.
    {"(vo:paper-system-minimum-distance above below)", "7.0"},
    {"(vo:paper-system-minimum-distance above below-sky)", "1.5"},
    {"(vo:paper-system-minimum-distance above bare)", "-inf.0"},
    {"(vo:paper-system-minimum-distance 1 below)",
     "error wrong-type-arg vo:paper-system-minimum-distance: Wrong type "
     "argument in position 1 (expecting paper system): 1"},
    {"(vo:paper-system-minimum-distance above (vo:make-music '()))",
     "error wrong-type-arg vo:paper-system-minimum-distance: Wrong type "
     "argument in position 2 (expecting paper system): #<Prob: Music "
     "class: Music()() >"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (eval_text (c.expr), c.result) << c.expr;
}
} // namespace
