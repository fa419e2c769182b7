/*
 * Gives Scheme test code direct access to the C++ context operations and builds the small context
 * tree the tests work on. Thin wrappers turn Scheme values into C++ objects, call one operation
 * and turn the outcome back into something printable. setup_context_tests registers them once per
 * process and then evaluates Scheme helpers that are themselves written with those wrappers, so
 * registration has to come first. The handles taken by test-hold! are kept in a vector between
 * evaluations until test-release! drops them.
 */
#include "context-test.hh"

#include "context-def.hh"
#include "context.hh"
#include "duration.hh"
#include "global-context.hh"
#include "grob-properties.hh"
#include "guile-init.hh"
#include "output-def.hh"
#include "scheme-test.hh"

#include <vector>

// Stands outside the unnamed namespace because check_gc_cases in the header declares it inside its
// loop and links to it from other test files.
void
safe_point_between ()
{
  vo_safe_point ();
}

namespace
{
// Most wrappers dereference the result without a test, so the Scheme side has to pass a real
// context.
Context *
ctx (SCM c)
{
  return unsmob<Context> (c);
}

// A null context becomes #f, which lets a Scheme loop or comparison notice that nothing was found
// or made.
SCM
result (Context *c)
{
  return c ? c->self_cell () : SCM_BOOL_F;
}

// (test-def NAME MOD...): a definition named NAME with the mods applied.
SCM
make_def (SCM name, SCM mods)
{
  // The name travels as an ordinary (context-name NAME) modification, followed by the caller's own
  // in the order given.
  SCM const def = Context_def::make_scm ();
  Context_def *d = unsmob<Context_def> (def);
  d->add_context_mod (scm_list_2 (vo_symbol2scm ("context-name"), name));
  for (SCM s = mods; scm_is_pair (s); s = SCM_CDR (s))
    d->add_context_mod (SCM_CAR (s));
  return def;
}

SCM
make_layout (SCM defs)
{
  Output_def *od = new Output_def;
  // After this the collector owns the definition, and the cell is what keeps it alive. Below,
  // line-width is the one name starting with l and gets 100; both indents get 0.
  SCM const layout = od->unprotect_self ();
  // The line breaker reads the line's measurements.
  for (char const *var : {"line-width", "indent", "short-indent"})
    od->set_variable (scm_from_utf8_symbol (var),
                      scm_from_double (var[0] == 'l' ? 100 : 0));
  for (SCM s = defs; scm_is_pair (s); s = SCM_CDR (s))
    assign_context_def (od, SCM_CAR (s));
  return layout;
}

SCM
create (SCM parent, SCM name, SCM id, SCM ops)
{
  Context *p = ctx (parent);
  Context_def *d
    = unsmob<Context_def> (find_context_def (p->get_output_def (), name));
  // A name the layout does not define ends here without any message. A defined kind that the
  // parent does not accept goes on to create_context, which reports it.
  if (!d)
    return SCM_BOOL_F;
  return result (p->create_context (d, vo_scm2string (id),
                                    SCM_UNBNDP (ops) ? SCM_EOL : ops));
}

// (test-find CONTEXT MODE DIR TYPE ID [OPS]), MODE one of create, only,
// unique.
SCM
find (SCM c, SCM mode, SCM dir, SCM type, SCM id, SCM ops)
{
  // Any symbol other than create and unique, a misspelt one included, leaves the search in this
  // mode.
  Context::FindMode m = Context::FIND_ONLY;
  if (scm_is_eq (mode, vo_symbol2scm ("create")))
    m = Context::FIND_CREATE;
  else if (scm_is_eq (mode, vo_symbol2scm ("unique")))
    m = Context::CREATE_UNIQUE;
  return result (ctx (c)->find (m, static_cast<Direction> (scm_to_int (dir)),
                                type, vo_scm2string (id),
                                SCM_UNBNDP (ops) ? SCM_EOL : ops));
}

SCM
default_interpreter (SCM c, SCM id)
{
  return result (ctx (c)->get_default_interpreter (vo_scm2string (id)));
}

SCM
user_accessible (SCM c)
{
  return result (ctx (c)->get_user_accessible_interpreter ());
}

// Owns the handles between separate evaluations. A context may appear several times, once for each
// hold.
std::vector<Context_handle *> handles;

SCM
hold (SCM c)
{
  Context_handle *h = new Context_handle;
  h->set_context (ctx (c));
  handles.push_back (h);
  // The count covers all handles on the context: two holds of one voice return 1 and then 2.
  return scm_from_int (h->get_count ());
}

SCM
release (SCM c)
{
  // Drops the oldest matching handle and no more, so two holds need two releases. Without a match
  // nothing happens.
  for (auto i = handles.begin (); i != handles.end (); ++i)
    if ((*i)->get_context () == ctx (c))
      {
        (*i)->set_context (nullptr);
        delete *i;
        handles.erase (i);
        // erase has invalidated i, so the loop must not advance it.
        break;
      }
  return SCM_UNSPECIFIED;
}

SCM
removal (SCM g)
{
  ctx (g)->check_removal ();
  return SCM_UNSPECIFIED;
}

// Stands in for the end of a time step: settings sent with once are undone here.
SCM
finalize (SCM g)
{
  unsmob<Global_context> (g)->apply_finalizations ();
  return SCM_UNSPECIFIED;
}

// Returns (MAIN GRACE BAR). With a duration the position is the one reached after a note of that
// length; the bar number does not take the duration into account.
SCM
measure (SCM c, SCM dur)
{
  Moment const p = SCM_UNBNDP (dur)
                     ? measure_position (ctx (c))
                     : measure_position (ctx (c), unsmob<Duration> (dur));
  return scm_list_3 (to_scm (p.main_part_), to_scm (p.grace_part_),
                     scm_from_int (measure_number (ctx (c))));
}

SCM
busy (SCM c)
{
  return scm_from_bool (melisma_busy (ctx (c)));
}

SCM
names (std::vector<Context_def *> const &path)
{
  SCM l = SCM_EOL;
  // cons puts new items in front, so walking backwards keeps the order of the path: Staff, Voice
  // gives (Staff Voice).
  for (auto i = path.rbegin (); i != path.rend (); ++i)
    l = scm_cons ((*i)->get_context_name (), l);
  return l;
}

// (test-path LAYOUT FROM TYPE): the chain from a context of kind FROM.
SCM
path (SCM layout, SCM from, SCM type)
{
  Output_def *od = unsmob<Output_def> (layout);
  Context_def *d = unsmob<Context_def> (find_context_def (od, from));
  return names (d->path_to_acceptable_context (type, od, d->get_accepted ()));
}

SCM
bottom_path (SCM layout, SCM name)
{
  return names (
    Context_def::path_to_bottom_context (unsmob<Output_def> (layout), name));
}

SCM
once_override (SCM c, SCM grob, SCM path, SCM value)
{
  return Grob_property_info (ctx (c), grob).temporary_override (path, value);
}

SCM
once_revert (SCM c, SCM grob, SCM path)
{
  return Grob_property_info (ctx (c), grob).temporary_revert (path);
}

// The cast hides the signature from the compiler, so the three counts must add up to the
// parameters of f. test-create, with 3 required and 1 optional, takes four SCM values; a rest list
// arrives as one. An omitted optional argument arrives unbound, hence the SCM_UNBNDP tests.
void
define (char const *name, int req, int opt, int rest, void *f)
{
  scm_c_define_gsubr (name, req, opt, rest, reinterpret_cast<scm_t_subr> (f));
}
} // namespace

void
setup_context_tests ()
{
  // Every test's SetUp comes through here, but the initializer runs once. A failed expectation
  // inside it is reported in whichever test ran first and is not tried again.
  static bool const done = [] {
    EXPECT_TRUE (boot_ok) << boot_log;
    define ("test-def", 1, 0, 1, (void *) make_def);
    define ("test-layout", 0, 0, 1, (void *) make_layout);
    define ("test-create", 3, 1, 0, (void *) create);
    define ("test-find", 5, 1, 0, (void *) find);
    define ("test-default-interpreter", 2, 0, 0, (void *) default_interpreter);
    define ("test-user-accessible", 1, 0, 0, (void *) user_accessible);
    define ("test-hold!", 1, 0, 0, (void *) hold);
    define ("test-release!", 1, 0, 0, (void *) release);
    define ("test-removal!", 1, 0, 0, (void *) removal);
    define ("test-finalize!", 1, 0, 0, (void *) finalize);
    define ("test-measure", 1, 1, 0, (void *) measure);
    define ("test-melisma-busy", 1, 0, 0, (void *) busy);
    define ("test-path", 3, 0, 0, (void *) path);
    define ("test-once-override", 4, 0, 0, (void *) once_override);
    define ("test-once-revert", 3, 0, 0, (void *) once_revert);
    define ("test-bottom-path", 2, 0, 0, (void *) bottom_path);
    std::string log;
    // The layout is built during this evaluation, so test-def and test-layout must already exist.
    // One layout serves all tests, while fresh-tree rebinds global and score; names such as staff
    // and voice are defined by the tests themselves. The mom helper splits fractions: (mom -9/4
    // -1/8) passes -9 4 -1 8.
    EXPECT_EQ (eval_text (R"(
      (begin
        (define test-backend-properties '(color thickness details))
        (set-object-property! 'color 'backend-type? symbol?)
        (set-object-property! 'thickness 'backend-type? number?)
        (set-object-property! 'details 'backend-type? list?)
        (define test-context-properties '(testBusy))
        (set-object-property! 'testBusy 'translation-type? boolean?)
        (define (mom m . g)
          (let ((g (if (null? g) 0 (car g))))
            (vo:make-moment (numerator m) (denominator m)
                            (numerator g) (denominator g))))
        (define layout
          (test-layout
           (test-def 'Global
                     `(assign NoteHead ,(vo:make-grob-properties
                                         '((color . black) (thickness . 1)
                                           (details . ((a . 0) (b . 0) (c . 2))))))
                     `(assign Stem ,(vo:make-grob-properties '((thickness . 1)))))
           (test-def 'Score '(default-child Staff) '(accepts Lyrics)
                     '(alias Timing))
           (test-def 'Staff '(default-child Voice))
           (test-def 'Voice)
           (test-def 'Lyrics)))
        (define global #f)
        (define score #f)
        (define (fresh-tree)
          (set! global (vo:make-global-context layout))
          (set! score (test-create global 'Score ""))
          score)
        (define (event class . props)
          (let ((ev (vo:make-stream-event (vo:make-event-class class))))
            (let loop ((p props))
              (if (pair? p)
                  (begin (vo:event-set-property! ev (car p) (cadr p))
                         (loop (cddr p)))))
            ev))
        (define (send! c class . props)
          (vo:broadcast (vo:context-event-source c) (apply event class props)))
        'ok))",
                          &log),
               "ok")
      << log;
    return true;
  }();
  (void) done;
}
