/*
 * Makes Beam functions callable from the Scheme text of the table cases. Each native wrapper
 * unpacks its cells into grobs and numbers, calls into Beam and turns the result back into a
 * Scheme value. check_beams starts the stems fixture, registers the wrappers and the Scheme
 * helpers once per process, and then passes the cases on to check_heads.
 */
#include "beams-fixture.hh"

#include "beam.hh"
#include "beaming-pattern.hh"
#include "grob.hh"
#include "vora-guile.hh"

namespace
{
Grob *
g (SCM s)
{
  return unsmob<Grob> (s);
}

SCM
add_stem (SCM beam, SCM stem)
{
  Beam::add_stem (g (beam), g (stem));
  return SCM_UNSPECIFIED;
}

SCM
set_beaming (SCM beam, SCM counts)
{
  // The starts are an eighth apart, so '(1 2 1) sits at 0, 1/8 and 1/4. The pattern is a local
  // that ends with this call.
  Beaming_pattern p;
  int i = 0;
  for (SCM s = counts; scm_is_pair (s); s = scm_cdr (s))
    p.add_stem (Moment (Rational (i++, 8)), scm_to_int (scm_car (s)), false,
                Rational (1), false);
  Beam::set_beaming (g (beam), &p);
  return SCM_UNSPECIFIED;
}

SCM
default_dir (SCM beam)
{
  return scm_from_int (Beam::get_default_dir (g (beam)));
}

SCM
forced_count (SCM beam)
{
  return scm_from_uint (Beam::forced_stem_count (g (beam)));
}

SCM
stem_y (SCM beam, SCM stem, SCM xl, SCM xr, SCM feather, SCM left,
        SCM right, SCM french)
{
  Grob *common[2] = {g (beam), g (beam)};
  // The reference point is looked up for X and Y separately, since the two axes can have different
  // parents.
  for (Axis a : {X, Y})
    common[a] = g (beam)->common_refpoint (g (stem), a);
  Beam_stem_end e = Beam::calc_stem_y (
    g (beam), g (stem), common, scm_to_double (xl), scm_to_double (xr),
    Direction (scm_to_int (feather)),
    Drul_array<double> (scm_to_double (left), scm_to_double (right)),
    scm_to_int (french));
  return scm_list_2 (scm_from_double (e.stem_y),
                     scm_from_double (e.french_beaming_stem_adjustment));
}

// The count must equal the number of SCM parameters of the function behind the pointer: Guile
// calls it with exactly that many, and the cast hides a mismatch from the compiler.
void
def (char const *name, int req, void *f)
{
  scm_c_define_gsubr (name, req, 0, 0, reinterpret_cast<scm_t_subr> (f));
}
} // namespace

void
check_beams (std::vector<Heads_case> const &cases)
{
  // Definitions in Guile outlive a single test, so they are made on the first call alone.
  static bool started = false;
  start_stems ();
  if (!started)
    {
      started = true;
      def ("beam-add-stem!", 2, reinterpret_cast<void *> (add_stem));
      def ("beam-set-beaming!", 2, reinterpret_cast<void *> (set_beaming));
      def ("default-dir", 1, reinterpret_cast<void *> (default_dir));
      def ("forced-count", 1, reinterpret_cast<void *> (forced_count));
      def ("stem-y", 8, reinterpret_cast<void *> (stem_y));
      eval_text (R"((begin
        (define (abeam stems . props)
          (let ((b (on five (spanner 'Beam props))))
            (for-each (lambda (s) (beam-add-stem! b s)) stems)
            b))
        (define root (column 0))
        (define (cstem x pos . props)
          (let ((c (in root (column 0))))
            (vo:grob-translate-axis! c x 0)
            (in c (apply stem (list (in c (note pos))) props))))
        (define (beaming s) (prop s 'beaming))))");
    }
  check_heads (cases);
}
