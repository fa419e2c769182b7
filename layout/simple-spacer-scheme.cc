/*
 * Lets Scheme code solve a line of objects joined by springs under minimum distances. The entry
 * point first validates both lists, then feeds a local Simple_spacer all springs, then all rods,
 * and solves for the length. That order matters: add_rod asserts that its right index lies within
 * the springs already added, and solve starts from the force the rods have raised. The answer goes
 * back as one list, force first, then positions.
 */
#include "simple-spacer.hh"

#include "vora-guile-macros.hh"

#include <cstdint>

namespace
{
char const fname[] = "vo_solve_spring_rod_problem";

bool
is_spring_entry (SCM s)
{
  // The length test comes first, so that the accessors after it only see a proper two-element
  // list.
  return scm_ilength (s) == 2 && scm_is_real (scm_car (s))
         && scm_is_real (scm_cadr (s));
}

// Everything is checked before the spacer exists: a throw skips its
// destructor.
void
check_rod (SCM rod, std::int64_t spring_count)
{
  if (scm_ilength (rod) != 3 || !is_scm<std::int32_t> (scm_car (rod))
      || !is_scm<std::int32_t> (scm_cadr (rod)) || !scm_is_real (scm_caddr (rod)))
    vo_wrong_type_arg (fname, 2, rod, "list of rods", false);
  // Indices name objects, not springs, so the right one may equal the spring count: with 3
  // springs, (0 3 d) passes and (0 4 d) is out of range.
  std::int64_t const l = from_scm<std::int32_t> (scm_car (rod));
  std::int64_t const r = from_scm<std::int32_t> (scm_cadr (rod));
  if (l < 0 || r > spring_count)
    scm_error_scm (scm_out_of_range_key, scm_from_utf8_string (fname),
                   scm_from_utf8_string ("Argument ~A out of range: ~S"),
                   scm_list_2 (scm_from_int (2), rod), scm_list_1 (rod));
}
} // namespace

SCM vo_solve_spring_rod_problem (SCM springs, SCM rods, SCM length,
                                 SCM ragged, SCM);
SCM vo_solve_spring_rod_problem_proc;

// Four arguments are read; a fifth is accepted and ignored.
static void
vo_solve_spring_rod_problem_init ()
{
  char const name[] = "vo:solve-spring-rod-problem";
  vo_solve_spring_rod_problem_proc = scm_c_define_gsubr (
    name, 4, 1, 0, VO_SUBR (vo_solve_spring_rod_problem));
  vo_check_name (fname, name);
  vo_add_function_documentation (
    vo_solve_spring_rod_problem_proc, name,
    "(SCM springs, SCM rods, SCM length, SCM ragged)",
    "Solve a spring and rod problem for @var{count} objects, that are "
    "connected by @var{count}-1 @var{springs}, and an arbitrary number of "
    "@var{rods}.  @var{count} is implicitly given by @var{springs} and "
    "@var{rods}.  The @var{springs} argument has the format "
    "@code{(ideal, inverse_hook)} and @var{rods} is of the form "
    "@code{(idx1, idx2, distance)}.\n"
    "\n"
    "@var{length} is a number, @var{ragged} a boolean.\n"
    "\n"
    "The function returns a list containing the force (positive for "
    "stretching, negative for compressing and @code{#f} for non-satisfied "
    "constraints) followed by @var{spring-count}+1 positions of the "
    "objects.");
  scm_c_export (name, nullptr);
}
static Scm_init_func_adder const
  vo_solve_spring_rod_problem_init_adder (vo_solve_spring_rod_problem_init);

SCM
vo_solve_spring_rod_problem (SCM springs, SCM rods, SCM length, SCM ragged,
                             SCM)
{
  // No springs means a single object: force 0 and position 0, returned before the other arguments
  // are checked.
  if (scm_is_null (springs))
    return scm_list_2 (vo_from_double (0.0), vo_from_double (0.0));

  // Negative for improper and circular lists, so the loop below is sure to end.
  long const n = scm_ilength (springs);
  if (n < 0)
    vo_wrong_type_arg (fname, 1, springs, "list of springs", false);
  for (SCM s = springs; scm_is_pair (s); s = scm_cdr (s))
    if (!is_spring_entry (scm_car (s)))
      vo_wrong_type_arg (fname, 1, springs, "list of springs", false);

  // An empty list is refused too: at least one rod is required.
  if (scm_ilength (rods) < 1)
    vo_wrong_type_arg (fname, 2, rods, "list of rods", false);
  for (SCM s = rods; scm_is_pair (s); s = scm_cdr (s))
    check_rod (scm_car (s), n);

  VO_ASSERT_TYPE (scm_is_number, length, 3);
  VO_ASSERT_TYPE (scm_is_real, length, 3);
  double const len = scm_to_double (length);
  // Only #t itself counts as ragged; any other value, even a true one, does not.
  bool const is_ragged = scm_is_eq (ragged, SCM_BOOL_T);

  Simple_spacer spacer;
  for (SCM s = springs; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const e = scm_car (s);
      Spring sp (scm_to_double (scm_car (e)), 0.0);
      double const hook = scm_to_double (scm_cadr (e));
      // One constant serves both directions. It is set before add_spring, which stores a copy and
      // reads its blocking force.
      sp.set_inverse_stretch_strength (hook);
      sp.set_inverse_compress_strength (hook);
      spacer.add_spring (sp);
    }
  for (SCM s = rods; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const r = scm_car (s);
      spacer.add_rod (from_scm<std::int32_t> (scm_car (r)),
                      from_scm<std::int32_t> (scm_cadr (r)),
                      scm_to_double (scm_caddr (r)));
    }

  spacer.solve (len, is_ragged);

  // Only the force slot becomes #f on failure; the positions still follow. A ragged line that
  // needs a negative force also counts as not fitting.
  SCM const force
    = spacer.fits () ? vo_from_double (spacer.force ()) : SCM_BOOL_F;
  SCM posns = SCM_EOL;
  // For a ragged line with positive force these are taken at force 0. One spring (10 1) with
  // length 12 and a slack rod gives force 2 either way, but positions 0 and 10 when ragged, 0 and
  // 12 otherwise.
  std::vector<double> const p = spacer.spring_positions ();
  // Consing from the last position backwards leaves the first object at the head.
  for (auto i = p.rbegin (); i != p.rend (); ++i)
    posns = scm_cons (vo_from_double (*i), posns);
  return scm_cons (force, posns);
}
