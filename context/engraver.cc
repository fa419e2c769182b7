/*
 * Makes grobs from the definitions in a context, announces them to the engraver group, and keeps a
 * list of those no system has taken yet. internal_make_grob is the common path for items,
 * spanners, columns and the Scheme function: it looks up the definition, builds the object, notes
 * it in the list and announces it. The list and its index are shared by the whole program. A
 * caller takes a mark before a run and afterwards releases what was added since and not taken.
 */
#include "engraver.hh"

#include "context.hh"
#include "grob.hh"
#include "entry-internal.hh"
#include "engraver-group.hh"
#include "grob-properties.hh"
#include "guile-init.hh"
#include "item.hh"
#include "music.hh"
#include "paper-column.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

#include <unordered_map>
#include <vector>

// A default Grob_info has neither translator nor grob, so this and the two cause lookups answer
// null for it.
Context *
Grob_info::context () const
{
  return origin_translator_ ? origin_translator_->context () : nullptr;
}

Stream_event *
Grob_info::event_cause () const
{
  return grob_ ? grob_->event_cause () : nullptr;
}

Stream_event *
Grob_info::ultimate_event_cause () const
{
  return grob_ ? grob_->ultimate_event_cause () : nullptr;
}

bool
Grob_info::less (Grob_info a, Grob_info b)
{
  return Grob::less (a.grob (), b.grob ());
}

// The announcing methods test the result: an engraver without an engraver group announces nothing.
Engraver_group *
Engraver::get_group () const
{
  return smob_downcast<Engraver_group> (Translator::get_group ());
}

void
Engraver::announce_grob (Grob_info info, Context *reroute)
{
  if (Engraver_group *g = get_group ())
    g->announce_grob (info, START, reroute);
}

void
Engraver::announce_end_grob (Grob_info info, Context *reroute)
{
  if (Engraver_group *g = get_group ())
    g->announce_grob (info, STOP, reroute);
}

// Fills in the grob's cause only if it has none, so the first one stays: a cause given when the
// end is announced does not replace the one given at the making. A cause that is neither an event
// nor another grob is ignored.
Grob_info
Engraver::make_grob_info (Grob *g, SCM cause)
{
  if (Music *m = unsmob<Music> (cause))
    {
      Stream_event *ev = m->to_event ();
      // Gives up the protection of the new event and keeps its cell in cause, which holds it until
      // it is stored in the grob.
      cause = ev->unprotect_self ();
    }
  // A grob is never its own cause.
  if (scm_is_null (get_property (g, "cause"))
      && (unsmob<Stream_event> (cause)
          || (unsmob<Grob> (cause) && unsmob<Grob> (cause) != g)))
    set_property (g, "cause", cause);
  return Grob_info (this, g);
}

void
Engraver::announce_grob (Grob *g, SCM cause)
{
  // Goes through the virtual overload, so a derived engraver that overrides it also sees grobs
  // announced this way.
  announce_grob (make_grob_info (g, cause), nullptr);
}

void
Engraver::announce_end_grob (Grob *g, SCM cause)
{
  announce_end_grob (make_grob_info (g, cause), nullptr);
}

// Does not return null: with no definition, or with an unknown class, it reports an error and
// hands back a bare Item, so callers need no test.
Grob *
Engraver::internal_make_grob (SCM name, SCM cause, char const *, int,
                              char const *)
{
  SCM const props = Grob_property_info (context (), name).updated ();
  Grob *g = nullptr;
  if (!scm_is_pair (props))
    programming_error (
      "No grob definition found for `"
      + (scm_is_symbol (name) ? vo_symbol2string (name) : vo_scm_write_string (name))
      + "\u2019.");
  else
    {
      // A definition without meta or class yields the empty list here and ends in the error branch
      // below.
      SCM const meta = robust_assq_ref (vo_symbol2scm ("meta"), props, SCM_EOL);
      SCM const klass = robust_assq_ref (vo_symbol2scm ("class"), meta, SCM_EOL);
      if (scm_is_eq (klass, vo_symbol2scm ("Item")))
        g = new Item (props);
      else if (scm_is_eq (klass, vo_symbol2scm ("Spanner")))
        g = new Spanner (props);
      else if (scm_is_eq (klass, vo_symbol2scm ("Paper_column")))
        g = new Paper_column (props);
      else
        programming_error ("grob " + vo_symbol2string (name)
                           + " has no class among Item, Spanner and"
                             " Paper_column: "
                           + vo_scm_write_string (klass));
    }
  if (!g)
    g = new Item (SCM_EOL);
  SCM const gs = g->self_cell ();
  // Noted before it is announced, so that the list already holds the grob if announcing is left by
  // an exception.
  note_untypeset_grob (g);
  announce_grob (g, cause);
  scm_remember_upto_here_1 (gs);
  return g;
}

// The class in the grob's definition decides what is built, not the choice among these three
// methods; they only convert the result.
Item *
Engraver::internal_make_item (SCM name, SCM cause, char const *file, int line,
                              char const *fun)
{
  return to_item (internal_make_grob (name, cause, file, line, fun));
}

Spanner *
Engraver::internal_make_spanner (SCM name, SCM cause, char const *file,
                                 int line, char const *fun)
{
  return to_spanner (internal_make_grob (name, cause, file, line, fun));
}

Paper_column *
Engraver::internal_make_column (SCM name, char const *file, int line,
                                char const *fun)
{
  // Columns are made without a cause.
  return to_pc (internal_make_grob (name, SCM_EOL, file, line, fun));
}

// The empty list stands for no cause. Music objects are refused, although make_grob_info would
// convert one coming from C++.
bool
vo_is_grob_cause (SCM x)
{
  return unsmob<Grob> (x) || unsmob<Stream_event> (x) || scm_is_null (x);
}

namespace
{
void
name_grob_cause ()
{
  vo_add_type_predicate (vo_is_grob_cause, "grob cause");
}
Scm_init_func_adder const grob_cause_adder (name_grob_cause);
} // namespace

// Grobs protected by their construction and not yet in a system, in the
// order they were made.
namespace
{
// The slot of a grob that was taken becomes null and stays in place, because both the index and
// the marks count positions from the start.
std::vector<Grob *> untypeset;
// Position in untypeset of each grob still waiting there.
std::unordered_map<Grob *, size_t> untypeset_index;
// Grobs made in this request.
size_t grobs_made = 0;

// Mark 0 covers the whole list; the count starts again for the next request.
void
release_all_untypeset ()
{
  release_untypeset_grobs (0);
  grobs_made = 0;
}

Request_reset_adder const reset_adder (release_all_untypeset);
} // namespace

void
note_untypeset_grob (Grob *g)
{
  // A score this large makes many objects with free hooks.
  if (++grobs_made == 16384)
    vo_expect_many_finalizers ();
  // Must precede the push_back: the size before it is the position the grob gets. With two slots
  // in use, the new grob is at 2.
  untypeset_index[g] = untypeset.size ();
  untypeset.push_back (g);
}

void
note_typeset_grob (Grob *g)
{
  auto const i = untypeset_index.find (g);
  // A grob that was never noted, or was already taken or released, is left alone.
  if (i == untypeset_index.end ())
    return;
  // With a, b and c listed, taking b leaves a, null, c, and the index of c is still 2.
  untypeset[i->second] = nullptr;
  untypeset_index.erase (i);
}

// Null slots count as well. The value stays usable as long as the list is not released to below
// it.
size_t
untypeset_grobs_mark ()
{
  return untypeset.size ();
}

// Works from the end down to the mark, so a nested run leaves the grobs of the outer one alone.
// With mark 2 and five slots, positions 4, 3 and 2 go.
void
release_untypeset_grobs (size_t mark)
{
  while (untypeset.size () > mark)
    {
      Grob *g = untypeset.back ();
      // Slot and index entry are removed before the protection is given up, since the grob may not
      // outlive that.
      untypeset.pop_back ();
      if (g)
        {
          untypeset_index.erase (g);
          g->unprotect_self ();
        }
    }
  // The list holds a slot for every grob the run made: its memory goes
  // with the run, not with the request.
  if (untypeset.empty ())
    {
      // Swapping with an empty vector gives the storage back; clear would keep the capacity.
      std::vector<Grob *> ().swap (untypeset);
      std::unordered_map<Grob *, size_t> ().swap (untypeset_index);
    }
}

VO_DEFINE (vo_engraver_make_grob, "vo:engraver-make-grob", 3, 0, 0,
           (SCM engraver, SCM grob_name, SCM cause),
           "Create a grob originating from given @var{engraver} instance,"
           " with given @var{grob-name}, a symbol.  @var{cause} should"
           " either be another grob or a music event.")
{
  VO_ASSERT_SMOB (Engraver, engraver, 1);
  VO_ASSERT_TYPE (vo_is_symbol, grob_name, 2);
  VO_ASSERT_TYPE (vo_is_grob_cause, cause, 3);
  // Scheme callers have no source position, so fixed words fill those arguments.
  Grob *g = unsmob<Engraver> (engraver)->internal_make_grob (
    grob_name, cause, "scheme", 0, "scheme");
  // The cell may be returned without further care: the grob remains protected by its construction
  // until it is typeset or released.
  return g->self_cell ();
}

VO_DEFINE (vo_engraver_announce_end_grob, "vo:engraver-announce-end-grob", 3,
           0, 0, (SCM engraver, SCM grob, SCM cause),
           "Announce the end of a grob (i.e., the end of a spanner)"
           " originating from given @var{engraver} instance, with"
           " @var{grob} being a grob.  @var{cause} should either be"
           " another grob or a music event.")
{
  VO_ASSERT_SMOB (Engraver, engraver, 1);
  VO_ASSERT_SMOB (Grob, grob, 2);
  VO_ASSERT_TYPE (vo_is_grob_cause, cause, 3);
  unsmob<Engraver> (engraver)->announce_end_grob (unsmob<Grob> (grob), cause);
  return SCM_UNSPECIFIED;
}
