// The iterators of repeated music: volta, percent and chord tremolo.

#include "sequential-iterator.hh"

#include "callback-wrapper.hh"
#include "context.hh"
#include "international.hh"
#include "listener.hh"
#include "music.hh"
#include "repeated-music.hh"
#include "vora-imports.hh"

#include <cstring>

namespace Vora
{
Scm_variable calc_repeat_slash_count (module, "calc-repeat-slash-count");
Scm_variable tremolo_get_music_list (module, "tremolo::get-music-list");
} // namespace Vora

namespace
{
// Plays the body and its alternatives and announces the repeat's
// structure in `repeatCommands'.
class Volta_repeat_iterator : public Sequential_iterator
{
public:
  void create_children () override
  {
    // A body counts when it has length or starts with grace notes; without one, no start or end of
    // a repeat is announced.
    if (Music const *body = Repeated_music::body (music_))
      body_ = body->get_length () > Moment ()
              || body->start_mom ().grace_part_.sign ();
    Sequential_iterator::create_children ();
    // scm_ilength gives -1 for a circular or improper list, which then counts as no alternatives.
    long const n = scm_ilength (get_property (music_, "elements"));
    alternatives_ = n > 0 ? int (n) : 0;
    repeats_ = Repeated_music::repeat_count (music_);
    done_ = 0;
  }
  // The body is the first element and the alternatives follow, so next_element can tell from done_
  // which one has just ended: 1 is the body, 2 the first alternative.
  SCM get_music_list () const override
  {
    return scm_cons (get_property (music_, "element"),
                     Sequential_iterator::get_music_list ());
  }
  void process (Moment m) override
  {
    if (first_time_)
      {
        // Announced before the base class plays, so the command is in place when the body's first
        // events arrive.
        if (body_)
          add_repeat_command (vo_symbol2scm ("start-repeat"));
        first_time_ = false;
      }
    Sequential_iterator::process (m);
  }
  void derived_mark () const override
  {
    scm_gc_mark (restores_);
    Sequential_iterator::derived_mark ();
  }
  void next_element () override;

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

private:
  // Puts WHAT at the head of the list in the context where repeatCommands is defined. Nothing
  // happens when no context defines it or when its value is not a list; value is looked at only
  // after where is known to be non-null.
  void add_repeat_command (SCM what)
  {
    Context *c = get_context ();
    SCM value;
    Context *where = c ? c->where_defined (vo_symbol2scm ("repeatCommands"), &value)
                       : nullptr;
    if (where && (scm_is_pair (value) || scm_is_null (value)))
      {
        SCM const commands = scm_cons (what, value);
        set_property (where, "repeatCommands", commands);
        // The engravers' messages about these commands are said here.
        where->note_property_origin (vo_symbol2scm ("repeatCommands"),
                                     commands, get_music ()->origin ());
      }
  }
  // A text starts a volta, #f ends the running one.
  void volta (SCM text)
  {
    add_repeat_command (scm_list_2 (vo_symbol2scm ("volta"), text));
  }
  bool timing () const
  {
    Context *c = get_context ();
    return c && scm_is_eq (get_property (c, "timing"), SCM_BOOL_T);
  }

  bool first_time_ = true;
  bool body_ = false;
  int alternatives_ = 0;
  int repeats_ = 0;
  int done_ = 0;
  SCM restores_ = SCM_EOL;
};

// Runs when an element has ended and announces what lies between it and the next. With 4 repeats
// and 2 alternatives, the body's end opens "1.--3."; the first alternative's end closes that, adds
// end-repeat and opens "4."; the second one's end only closes.
void
Volta_repeat_iterator::next_element ()
{
  done_++;
  Sequential_iterator::next_element ();
  if (!alternatives_)
    {
      if (body_)
        add_repeat_command (vo_symbol2scm ("end-repeat"));
      return;
    }
  long const number = long (repeats_) - alternatives_ + done_;
  std::string text = std::to_string (number) + ".";
  Context *c = get_context ();
  if (done_ == 1)
    {
      // At the body's end the listed properties are saved with the contexts that define them, so
      // that later alternatives can start from the same state as the first.
      restores_ = SCM_EOL;
      if (timing () && c)
        {
          SCM const syms = get_property (c, "alternativeRestores");
          if (!is_circular_list (syms))
            for (SCM s = syms; scm_is_pair (s); s = SCM_CDR (s))
              {
                SCM v;
                if (Context *t = c->where_defined (SCM_CAR (s), &v))
                  restores_ = scm_cons (scm_list_3 (t->self_cell (), SCM_CAR (s), v),
                                        restores_);
              }
        }
    }
  if (done_ > 1)
    {
      volta (SCM_BOOL_F);
      // Past the last alternative there is nothing to repeat or to restore.
      if (done_ > alternatives_)
        return;
      if (body_)
        add_repeat_command (vo_symbol2scm ("end-repeat"));
      if (timing () && c)
        for (SCM s = restores_; scm_is_pair (s); s = SCM_CDR (s))
          {
            SCM const t = SCM_CAR (s);
            Context *target = unsmob<Context> (scm_car (t));
            SCM const sym = scm_cadr (t);
            SCM value = scm_caddr (t);
            // Only the main part goes back to the saved position; the grace part comes from now,
            // so an alternative that starts with grace notes keeps them before its beat. A saved
            // 1/4 and a present grace part of -1/8 give 1/4 with grace part -1/8.
            if (scm_is_eq (sym, vo_symbol2scm ("measurePosition")))
              {
                Moment const saved = robust_scm2moment (value, Moment ());
                value = Moment (saved.main_part_, c->now_mom ().grace_part_)
                          .smobbed_copy ();
              }
            if (target)
              target->internal_set_property (sym, value);
          }
    }
  // The first alternative serves all passes that have no alternative of their own: 4 repeats with
  // 2 alternatives give 4 - 2 + 1 = 3 as the upper number.
  if (done_ == 1 && repeats_ > alternatives_)
    text = "1.--" + std::to_string (long (repeats_) - alternatives_ + 1) + ".";
  if (done_ <= alternatives_)
    volta (vo_string2scm (text));
}

VO_ITERATOR_CONSTRUCTOR (Volta_repeat_iterator);

// Whether COUNT repetitions stay within the limit; one located error at
// M when not.
bool
repeat_count_fits (Music const *m, long count)
{
  if (Repeated_music::count_fits (m, count))
    return true;
  // Tells a count over the limit from one that is allowed in itself but makes the music too long.
  if (count > Repeated_music::unfold_limit)
    m->non_fatal_error (
      _f ("repeat count %ld is too large; the music plays once", count));
  else
    m->non_fatal_error (
      _ ("repeated music is too long; the music plays once"));
  return false;
}
} // namespace

// Plays the body once, then a repeat sign of the body's length for every
// further repetition.
class Percent_repeat_iterator : public Sequential_iterator
{
public:
  char const *class_name () const override
  {
    return "Percent_repeat_iterator";
  }
  SCM get_music_list () const override
  {
    SCM const body = get_property (music_, "element");
    if (!unsmob<Music> (body))
      {
        music_->programming_error ("percent repeat without music");
        return SCM_EOL;
      }
    // No times at all is no music, as the repeat's length says.
    if (Repeated_music::repeat_count (music_) < 1)
      return SCM_EOL;
    // The tail is a procedure, not a list: music_tail compares the bar number after the body with
    // starting_bar_, so it cannot run while the iterator tree is built.
    return scm_cons (body, Callback_wrapper<>::make_smob<tail_trampoline> ());
  }
  void create_contexts () override
  {
    Sequential_iterator::create_contexts ();
    descend_to_bottom_context ();
    Context *c = get_context ();
    // starting_bar_ stays -1 when the body starts inside a measure, which later selects slashes.
    if (c && !measure_position (c).main_part_.sign ())
      {
        SCM const bar = get_property (c, "internalBarNumber");
        starting_bar_ = is_scm<int> (bar) ? from_scm<int> (bar) : 0;
      }
  }
  SCM music_tail ();

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

private:
  static SCM tail_trampoline (SCM target)
  {
    Percent_repeat_iterator *me = unsmob<Percent_repeat_iterator> (target);
    if (!me)
      wrong_trampoline_target (Music_iterator::is_smob, target);
    return me->music_tail ();
  }

  int starting_bar_ = -1;
};

SCM
Percent_repeat_iterator::music_tail ()
{
  Music const *body = Repeated_music::body (music_);
  int const count = Repeated_music::repeat_count (music_);
  // An empty tail leaves the body played once.
  if (!body || !repeat_count_fits (music_, count))
    return SCM_EOL;
  SCM const length = body->get_length ().smobbed_copy ();
  char const *type = "RepeatSlashEvent";
  SCM slash_count = SCM_EOL;
  Context *c = get_context ();
  SCM const bar = c ? get_property (c, "internalBarNumber") : SCM_EOL;
  // A body from the start of bar 5 that ends at the start of bar 6 fills one measure and gives
  // PercentEvent, at bar 7 DoublePercentEvent; anything else, such as an end inside a measure,
  // keeps slashes.
  if (c && !measure_position (c).main_part_.sign () && is_scm<int> (bar)
      && starting_bar_ >= 0)
    {
      int const b = from_scm<int> (bar);
      if (b == starting_bar_ + 1)
        type = "PercentEvent";
      else if (b == starting_bar_ + 2)
        type = "DoublePercentEvent";
    }
  bool const slash = !strcmp (type, "RepeatSlashEvent");
  if (slash)
    slash_count = call_user_procedure (music_, Vora::calc_repeat_slash_count,
                                       scm_list_1 (body->self_cell ()));
  SCM result = SCM_EOL;
  // Counts down because each sign goes to the front of the list: count 4 gives signs numbered 2,
  // 3, 4, and count 1 gives none.
  for (int n = count; n >= 2; n--)
    {
      Music *m = make_music_by_name (scm_from_utf8_symbol (type));
      set_property (m, "origin", get_property (music_, "origin"));
      set_property (m, "length", length);
      set_property (m, "repeat-count", scm_from_int (n));
      if (slash && !SCM_UNBNDP (slash_count))
        set_property (m, "slash-count", slash_count);
      result = scm_cons (m->unprotect_self (), result);
    }
  return result;
}

VO_ITERATOR_CONSTRUCTOR (Percent_repeat_iterator);

namespace
{
// Plays the list of music that the data files derive from a tremolo.
class Chord_tremolo_iterator : public Sequential_iterator
{
public:
  char const *class_name () const override { return "Chord_tremolo_iterator"; }
  SCM get_music_list () const override
  {
    SCM const l = call_user_procedure (music_, Vora::tremolo_get_music_list,
                                       scm_list_1 (music_->self_cell ()));
    // An undefined value from the call plays as no music.
    return SCM_UNBNDP (l) ? SCM_EOL : l;
  }
  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

VO_ITERATOR_CONSTRUCTOR (Chord_tremolo_iterator);
} // namespace

VO_DEFINE (vo_repeat_count_within_limit, "vo:repeat-count-within-limit", 1, 0,
           0, (SCM music),
           "The repeat count of the repeated music @var{music}: 0 when it is"
           " no integer, 1 with an error when it is too large to unfold.")
{
  // The same test guards the percent repeats, so both refuse the same counts.
  Music const *m = vo_smob_arg<Music> (music, 1, __func__);
  int const count = Repeated_music::repeat_count (m);
  return scm_from_int (repeat_count_fits (m, count) ? count : 1);
}
