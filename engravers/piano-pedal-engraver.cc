/*
 * Collects the pedal presses and releases of a time step and turns them into text items, bracket
 * spanners or both, as the style property of each pedal says. The pedals run independently through
 * the same code, each with its own Pedal_info. Listeners fill event_drul, process_music reads it
 * and makes the grobs, and stop_translation_timestep binds brackets and empties the per-step
 * fields. An open bracket and the last press outlive the step, and finalize closes a bracket that
 * no release has ended.
 */
#include "command-column-bound.hh"
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "scm-init.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <string>

namespace
{
// The names of one pedal, made once and held for the process.
struct Pedal_type_info
{
  std::string base_name;
  SCM style_sym = SCM_BOOL_F;
  SCM strings_sym = SCM_BOOL_F;
  SCM grob_sym = SCM_BOOL_F;
};

// Indexes both pedal_types and info_, so its order must match the names array in init_pedal_types.
enum Pedal_index
{
  SOSTENUTO,
  SUSTAIN,
  UNA_CORDA,
  NUM_PEDAL_TYPES
};

Pedal_type_info pedal_types[NUM_PEDAL_TYPES];

void
init_pedal_types ()
{
  // From "Sustain" the loop builds pedalSustainStyle, pedalSustainStrings and SustainPedal. These
  // spellings must agree with the properties and grobs named in VO_ADD_TRANSLATOR.
  char const *const names[NUM_PEDAL_TYPES] = {"Sostenuto", "Sustain", "UnaCorda"};
  for (int i = 0; i < NUM_PEDAL_TYPES; i++)
    {
      Pedal_type_info &t = pedal_types[i];
      t.base_name = names[i];
      // The table is no Scheme object that a collection would mark, so each symbol is protected by
      // hand.
      t.style_sym = scm_gc_protect_object (
        scm_from_utf8_symbol (("pedal" + t.base_name + "Style").c_str ()));
      t.strings_sym = scm_gc_protect_object (
        scm_from_utf8_symbol (("pedal" + t.base_name + "Strings").c_str ()));
      t.grob_sym = scm_gc_protect_object (
        scm_from_utf8_symbol ((t.base_name + "Pedal").c_str ()));
    }
}

// Symbols can only be made once Guile is running, so the function is registered here instead of
// being called during static initialization.
Scm_init_func_adder pedal_types_init (init_pedal_types);

struct Pedal_info
{
  Pedal_type_info const *type = nullptr;
  // The last press, kept across steps. In text style it tells a matched release from a stray one,
  // and a release alone resets it to null.
  Stream_event *previous_start_event = nullptr;
  // Press and release of the current step only; both may be set when the pedal is changed.
  Drul_array<Stream_event *> event_drul {nullptr, nullptr};
  Item *text_item = nullptr;
  Spanner *bracket = nullptr;
  // The bracket ended in this step. It stays here until the step closes, so that a bracket begun
  // in the same step knows it joins another.
  Spanner *finished_bracket = nullptr;

  void clear (Pedal_type_info const *t)
  {
    *this = Pedal_info ();
    type = t;
  }
};
} // namespace

// Piano pedal marks: texts at presses and releases, or lines between them.
class Piano_pedal_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Piano_pedal_engraver);

public:
  void initialize () override;
  void finalize () override;
  void derived_mark () const override;
  void listen_sostenuto (Stream_event *ev);
  void listen_sustain (Stream_event *ev);
  void listen_una_corda (Stream_event *ev);
  void process_music ();
  void stop_translation_timestep ();

private:
  void listen_pedal (Pedal_info &p, Stream_event *ev);
  void create_text_grobs (Pedal_info &p, bool mixed);
  void create_bracket_grobs (Pedal_info &p, bool mixed);
  void typeset_all (Pedal_info &p);

  Pedal_info info_[NUM_PEDAL_TYPES];
  // One flag for all pedals, passed to each bound_at_column call.
  bool reported_no_column_ = false;
};

Piano_pedal_engraver::Piano_pedal_engraver (Context *c) : Engraver (c) {}

void
Piano_pedal_engraver::boot ()
{
  VO_ADD_LISTENER (Piano_pedal_engraver, sostenuto);
  VO_ADD_LISTENER (Piano_pedal_engraver, sustain);
  VO_ADD_LISTENER (Piano_pedal_engraver, una_corda);
}

void
Piano_pedal_engraver::initialize ()
{
  for (int i = 0; i < NUM_PEDAL_TYPES; i++)
    info_[i].clear (&pedal_types[i]);
}

void
Piano_pedal_engraver::derived_mark () const
{
  // A press is needed again in a later step.
  for (Pedal_info const &p : info_)
    if (p.previous_start_event)
      scm_gc_mark (p.previous_start_event->self_cell ());
}

void
Piano_pedal_engraver::listen_pedal (Pedal_info &p, Stream_event *ev)
{
  // Only the exact integer 1 means a release; a missing or different value counts as a press.
  SCM const sd = get_property (ev, "span-direction");
  Direction const d
    = scm_is_exact_integer (sd) && scm_is_eq (sd, scm_from_int (1)) ? STOP
                                                                    : START;
  // The first event of each direction wins; a further one in the same step is only reported.
  if (!p.event_drul[d])
    p.event_drul[d] = ev;
  else
    warn_reassign_event_ptr (*p.event_drul[d], ev);
}

void
Piano_pedal_engraver::listen_sostenuto (Stream_event *ev)
{
  listen_pedal (info_[SOSTENUTO], ev);
}

void
Piano_pedal_engraver::listen_sustain (Stream_event *ev)
{
  listen_pedal (info_[SUSTAIN], ev);
}

void
Piano_pedal_engraver::listen_una_corda (Stream_event *ev)
{
  listen_pedal (info_[UNA_CORDA], ev);
}

void
Piano_pedal_engraver::process_music ()
{
  for (Pedal_info &p : info_)
    {
      if (!p.event_drul[START] && !p.event_drul[STOP])
        continue;
      // The property name differs by pedal, so it is read through the symbol in the table. A style
      // other than the three below makes nothing.
      SCM const style
        = context ()->internal_get_property (p.type->style_sym);
      if (scm_is_eq (style, vo_symbol2scm ("mixed")))
        {
          // The text comes first, because create_bracket_grobs links the new bracket to it and
          // then empties the events both of them read.
          if (!p.text_item)
            create_text_grobs (p, true);
          create_bracket_grobs (p, true);
        }
      else if (scm_is_eq (style, vo_symbol2scm ("text")))
        {
          if (!p.text_item)
            create_text_grobs (p, false);
        }
      else if (scm_is_eq (style, vo_symbol2scm ("bracket")))
        create_bracket_grobs (p, false);
    }
}

void
Piano_pedal_engraver::create_text_grobs (Pedal_info &p, bool mixed)
{
  Stream_event *const start = p.event_drul[START];
  Stream_event *const stop = p.event_drul[STOP];
  SCM const strings = context ()->internal_get_property (p.type->strings_sym);
  // scm_ilength gives -1 for anything that is not a proper list, so an unset property ends up in
  // the warning too.
  long const n = scm_ilength (strings);
  if (n < 3)
    {
      std::string const msg
        = _f ("expect 3 strings for piano pedals, found: %ld", n);
      if (Stream_event *ev = start ? start : stop)
        ev->warning (msg);
      else
        warning (msg);
      return;
    }

  // Stays a non-string when no text is due. With strings ("Ped." "*Ped." "*"), a press takes the
  // first, a release with a new press the second, and a release alone the third.
  SCM s = SCM_EOL;
  if (start && stop)
    {
      // In mixed style only a press by itself gets a text; the bracket shows changes and releases.
      if (mixed)
        return;
      if (p.previous_start_event)
        s = scm_cadr (strings);
      else
        stop->warning (_f ("cannot find start of piano pedal: `%s'",
                           p.type->base_name.c_str ()));
      // The new press is remembered even when the release before it had no partner, so the next
      // release will match.
      p.previous_start_event = start;
    }
  else if (stop)
    {
      if (mixed)
        return;
      if (p.previous_start_event)
        s = scm_caddr (strings);
      else
        stop->warning (_f ("cannot find start of piano pedal: `%s'",
                           p.type->base_name.c_str ()));
      p.previous_start_event = nullptr;
    }
  else
    {
      s = scm_car (strings);
      p.previous_start_event = start;
    }

  if (scm_is_string (s))
    {
      Stream_event *const cause = start ? start : stop;
      p.text_item
        = internal_make_item (p.type->grob_sym, cause->self_cell (), __FILE__,
                              __LINE__, __func__);
      set_property (p.text_item, "text", s);
    }
  // In mixed style the events must survive, since create_bracket_grobs still has to read them.
  if (!mixed)
    p.event_drul = Drul_array<Stream_event *> (nullptr, nullptr);
}

void
Piano_pedal_engraver::create_bracket_grobs (Pedal_info &p, bool mixed)
{
  Stream_event *const start = p.event_drul[START];
  Stream_event *const stop = p.event_drul[STOP];
  // The release is handled before the press: on a pedal change the old bracket must move to
  // finished_bracket before p.bracket is overwritten.
  if (stop)
    {
      if (!p.bracket)
        stop->warning (_f ("cannot find start of piano pedal bracket: `%s'",
                           p.type->base_name.c_str ()));
      else
        {
          bound_at_column (this, p.bracket, RIGHT, "currentMusicalColumn",
                           &reported_no_column_);
          SCM const flare = get_property (p.bracket, "bracket-flare");
          // A flare is kept only where two brackets meet. With (0.5 . 0.5), a release alone gives
          // (0.5 . 0), while a release with a new press leaves the pair unchanged.
          if (!start && scm_is_pair (flare))
            set_property (p.bracket, "bracket-flare",
                          scm_cons (scm_car (flare), scm_from_int (0)));
          p.finished_bracket = p.bracket;
          p.bracket = nullptr;
          announce_end_grob (p.finished_bracket, stop->self_cell ());
        }
    }
  if (start)
    {
      p.previous_start_event = start;
      p.bracket = make_spanner ("PianoPedalBracket", start->self_cell ());
      SCM const flare = get_property (p.bracket, "bracket-flare");
      // The same rule for the left end: without a bracket finished in this step, (0.5 . 0.5)
      // becomes (0 . 0.5).
      if (!p.finished_bracket && scm_is_pair (flare))
        set_property (p.bracket, "bracket-flare",
                      scm_cons (scm_from_int (0), scm_cdr (flare)));
      if (mixed && p.text_item)
        set_object (p.bracket, "pedal-text", p.text_item->self_cell ());
    }
  p.event_drul = Drul_array<Stream_event *> (nullptr, nullptr);
}

void
Piano_pedal_engraver::typeset_all (Pedal_info &p)
{
  p.text_item = nullptr;
  // Supplies a right bound only if none was set, so a bound given at the release or in finalize is
  // kept.
  if (p.finished_bracket && p.finished_bracket->is_live ()
      && !p.finished_bracket->get_bound (RIGHT))
    bound_at_column (this, p.finished_bracket, RIGHT, "currentMusicalColumn",
                     &reported_no_column_);
  p.finished_bracket = nullptr;
}

void
Piano_pedal_engraver::stop_translation_timestep ()
{
  for (Pedal_info &p : info_)
    {
      typeset_all (p);
      // A new bracket gets its left bound at the end of the step it starts in; in later steps the
      // bound exists and is left alone.
      if (p.bracket && !p.bracket->get_bound (LEFT))
        bound_at_column (this, p.bracket, LEFT, "currentMusicalColumn",
                         &reported_no_column_);
    }
  // Drops events that no style consumed, so they cannot be taken for events of the next step.
  for (Pedal_info &p : info_)
    p.event_drul = Drul_array<Stream_event *> (nullptr, nullptr);
}

void
Piano_pedal_engraver::finalize ()
{
  for (Pedal_info &p : info_)
    if (p.bracket)
      {
        // A bracket that is no longer live needs no bound; only the pointer is dropped.
        if (p.bracket->is_live ())
          {
            // No release came, so the bracket runs to the last command column. Setting the bound
            // first keeps typeset_all from choosing the musical column.
            bound_at_column (this, p.bracket, RIGHT, "currentCommandColumn",
                             &reported_no_column_);
            p.finished_bracket = p.bracket;
            typeset_all (p);
          }
        p.bracket = nullptr;
      }
}

VO_ADD_TRANSLATOR (Piano_pedal_engraver,
                   /* create */
                   "PianoPedalBracket SostenutoPedal SustainPedal"
                   " UnaCordaPedal ",
                   /* doc */ "Engrave piano pedal symbols and brackets.",
                   /* read */
                   "currentCommandColumn pedalSostenutoStrings"
                   " pedalSostenutoStyle pedalSustainStrings pedalSustainStyle"
                   " pedalUnaCordaStrings pedalUnaCordaStyle ",
                   /* write */ "");
