/*
 * Compares the context's cue clef properties with the values kept from the last change and, when
 * they differ, makes a CueClef if cueClefGlyph is a string or a CueEndClef if not. The glyphs are
 * pushed into the grob defaults first, so the item made next starts with the right one. A bar line
 * acknowledged during a cue gets a clef from the same defaults, unless the step already has one.
 * The step's clef stays in current_clef_ until the step ends, when a clef that began a cue also
 * takes explicitCueClefVisibility.
 */
#include "clef-engraver.hh"

#include "context.hh"
#include "engraver.hh"
#include "grob-properties.hh"
#include "item.hh"
#include "music.hh"
#include "side-position-interface.hh"
#include "warn.hh"

#include <cstdint>
#include <optional>
#include <string>

// The clef of a cued passage: at its start and at every bar line while
// it runs, and a clef back to the staff's own when it ends.
class Cue_clef_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Cue_clef_engraver);

public:
  void process_music ();
  void acknowledge_bar_line (Grob_info info);
  void stop_translation_timestep ();

private:
  void inspect_clef_properties ();
  void set_glyph ();
  void create_clef ();
  void create_end_clef ();
  void create_clef_modifier (SCM transposition, SCM style, SCM formatter);

  Item *current_clef_ = nullptr;
  Item *current_modifier_ = nullptr;
  // Whether this step's clef starts a cue: only that one takes the cue
  // visibility (the end clef is drawn small by its definition).
  bool marked_ = false;
  // Scanned members: the values of the last change; unset properties read
  // as the empty list, so a staff without cues never changes.
  SCM seen_glyph_ = SCM_EOL;
  SCM seen_position_ = SCM_EOL;
  SCM seen_transposition_ = SCM_EOL;
};

Cue_clef_engraver::Cue_clef_engraver (Context *c) : Engraver (c) {}

void
Cue_clef_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Cue_clef_engraver, bar_line);
}

void
Cue_clef_engraver::process_music ()
{
  inspect_clef_properties ();
}

void
Cue_clef_engraver::inspect_clef_properties ()
{
  SCM const glyph = get_property (this, "cueClefGlyph");
  SCM const position = get_property (this, "cueClefPosition");
  SCM const transposition = get_property (this, "cueClefTransposition");
  // Compared by value, not identity: a glyph string set again as a fresh but equal string must not
  // print another clef.
  if (scm_is_true (scm_equal_p (glyph, seen_glyph_))
      && scm_is_true (scm_equal_p (position, seen_position_))
      && scm_is_true (scm_equal_p (transposition, seen_transposition_)))
    return;
  // Has to come before the item is made: create_clef and create_end_clef set no glyph themselves
  // and rely on the defaults pushed here.
  set_glyph ();
  if (scm_is_string (glyph))
    {
      create_clef ();
      if (current_clef_)
        {
          set_property (current_clef_, "non-default", SCM_BOOL_T);
          marked_ = true;
        }
    }
  else
    create_end_clef ();
  // Never the revert marker: what was read is a value or the empty list.
  seen_glyph_ = SCM_UNBNDP (glyph) ? SCM_EOL : glyph;
  seen_position_ = SCM_UNBNDP (position) ? SCM_EOL : position;
  seen_transposition_ = SCM_UNBNDP (transposition) ? SCM_EOL : transposition;
}

void
Cue_clef_engraver::set_glyph ()
{
  SCM const sym = vo_symbol2scm ("glyph");
  SCM const cue = vo_symbol2scm ("CueClef");
  SCM const end = vo_symbol2scm ("CueEndClef");
  // The undefined value takes back the previous push, so a second change replaces the glyph
  // instead of stacking on it. The push that follows is skipped for an undefined glyph, which
  // would act as one more revert, and for the empty list.
  execute_pushpop_property (context (), cue, sym, SCM_UNDEFINED);
  SCM const glyph = get_property (this, "cueClefGlyph");
  if (!SCM_UNBNDP (glyph) && !scm_is_null (glyph))
    execute_pushpop_property (context (), cue, sym, glyph);
  // The staff's clefGlyph is read anew at each change, so the clef at the cue's end shows the
  // staff clef in force then, even if it changed during the cue.
  execute_pushpop_property (context (), end, sym, SCM_UNDEFINED);
  SCM const own = get_property (this, "clefGlyph");
  if (!SCM_UNBNDP (own) && !scm_is_null (own))
    execute_pushpop_property (context (), end, sym, own);
}

void
Cue_clef_engraver::create_clef ()
{
  // One clef per step: a bar line met after a change finds the new clef here and adds no second
  // one.
  if (current_clef_)
    return;
  current_clef_ = make_item ("CueClef", SCM_EOL);
  SCM const position = get_property (this, "cueClefPosition");
  if (scm_is_number (position))
    set_property (current_clef_, "staff-position", position);
  create_clef_modifier (get_property (this, "cueClefTransposition"),
                        get_property (this, "cueClefTranspositionStyle"),
                        get_property (this, "cueClefTranspositionFormatter"));
}

void
Cue_clef_engraver::create_end_clef ()
{
  if (current_clef_)
    return;
  current_clef_ = make_item ("CueEndClef", SCM_EOL);
  SCM const position = get_property (this, "clefPosition");
  if (scm_is_number (position))
    set_property (current_clef_, "staff-position", position);
  create_clef_modifier (get_property (this, "clefTransposition"),
                        get_property (this, "clefTranspositionStyle"),
                        get_property (this, "clefTranspositionFormatter"));
}

// The transposition counts steps from 0, the printed number is an interval counted from 1: -7
// gives the numeral 8 with direction -1, and 7 gives 8 with direction 1. Zero or no usable value
// makes no modifier.
void
Cue_clef_engraver::create_clef_modifier (SCM transposition, SCM style,
                                         SCM formatter)
{
  std::optional<int32_t> const t
    = clef_transposition (transposition, current_clef_);
  if (!t || *t == 0)
    return;
  Item *m = make_item ("ClefModifier", SCM_EOL);
  // Widened before taking the absolute value, since -2147483648 has no positive counterpart in 32
  // bits; here it gives 2147483649.
  int64_t const shown = std::abs (static_cast<int64_t> (*t)) + 1;
  SCM const numeral = scm_from_utf8_string (std::to_string (shown).c_str ());
  if (vo_is_procedure (formatter))
    {
      SCM const text
        = call_user_procedure (m, formatter, scm_list_2 (numeral, style));
      if (!SCM_UNBNDP (text))
        set_property (m, "text", text);
    }
  Side_position_interface::add_support (m, current_clef_);
  m->set_parent (current_clef_, X);
  m->set_parent (current_clef_, Y);
  set_property (m, "direction", scm_from_int (*t < 0 ? -1 : 1));
  current_modifier_ = m;
}

void
Cue_clef_engraver::acknowledge_bar_line (Grob_info info)
{
  // A clef made here stays unmarked, so it keeps the break-visibility of its definition.
  if (info.grob ()->as_item ()
      && scm_is_string (get_property (this, "cueClefGlyph")))
    create_clef ();
}

void
Cue_clef_engraver::stop_translation_timestep ()
{
  if (current_clef_ && marked_)
    {
      SCM const vis = get_property (this, "explicitCueClefVisibility");
      if (scm_is_vector (vis))
        set_property (current_clef_, "break-visibility", vis);
    }
  marked_ = false;
  current_clef_ = nullptr;
  current_modifier_ = nullptr;
}

VO_ADD_TRANSLATOR (Cue_clef_engraver,
                   /* create */ "CueClef CueEndClef ClefModifier ",
                   /* desc */
                   "Determine and set reference point for pitches in cued"
                   " voices.",
                   /* read */
                   "cueClefGlyph cueClefTransposition cueClefTranspositionStyle"
                   " cueClefPosition explicitCueClefVisibility"
                   " middleCCuePosition clefTransposition ",
                   /* write */ "");
