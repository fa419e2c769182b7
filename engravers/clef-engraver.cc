/*
 * Decides in a time step whether the staff needs a clef, and builds the clef together with its
 * transposition numeral. process_music compares the clef properties with the values kept from the
 * last change; a difference resets the accidentals, renews the glyph override and, past the first
 * setting, creates the item. A bar line asks for a clef through the same create_clef, which does
 * nothing when the step has one. stop_translation_timestep gives changed clefs their visibility
 * and drops the pointers.
 */
#include "clef-engraver.hh"

#include "context.hh"
#include "engraver.hh"
#include "grob-properties.hh"
#include "item.hh"
#include "music.hh"
#include "side-position-interface.hh"
#include "vora-modules.hh"
#include "warn.hh"

#include <cmath>
#include <cstdint>
#include <optional>

namespace Vora
{
extern Scm_module module;
// Defined by the data files.
Scm_variable invalidate_alterations (module, "invalidate-alterations",
                                     SCM_BOOL_F);
} // namespace Vora

void
apply_on_children (Context *c, SCM proc)
{
  // The list of children is read after PROC has returned for C, so it reflects what PROC did
  // there.
  call_user_procedure (nullptr, proc, scm_list_1 (c->self_cell ()));
  for (SCM s = c->children_contexts (); scm_is_pair (s); s = scm_cdr (s))
    if (Context *child = unsmob<Context> (scm_car (s)))
      apply_on_children (child, proc);
}

std::optional<int32_t>
clef_transposition (SCM x, Diagnostics const *where)
{
  // An unset property is no real number and ends here without a message.
  if (!scm_is_real (x))
    return std::nullopt;
  if (scm_is_exact_integer (x))
    {
      if (scm_is_signed_integer (x, INT32_MIN, INT32_MAX))
        return scm_to_int32 (x);
    }
  else
    {
      // Truncating before the range test lets 2147483647.5 pass as 2147483647; 7.9 gives 7 and
      // -7.9 gives -7. A NaN fails both comparisons and ends in the error below.
      double const t = std::trunc (scm_to_double (x));
      if (t >= INT32_MIN && t <= INT32_MAX)
        return static_cast<int32_t> (t);
    }
  std::string const text = vo_scm_write_string (x);
  if (where)
    where->programming_error ("clef transposition out of range: " + text);
  else
    programming_error ("clef transposition out of range: " + text);
  return std::nullopt;
}

// Makes the staff's clefs: on a change of the clef properties and at
// every bar line.
class Clef_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Clef_engraver);

public:
  void process_music ();
  void acknowledge_bar_line (Grob_info info);
  void stop_translation_timestep ();

private:
  void inspect_clef_properties ();
  void set_glyph ();
  void create_clef ();
  void invalidate_alterations ();

  // Tested by create_clef, so that a property change and a bar line in one step share a single
  // item.
  Item *current_clef_ = nullptr;
  Item *current_modifier_ = nullptr;
  // Scanned members: the values of the last change.
  SCM seen_glyph_ = SCM_BOOL_F;
  // False until the first inspection, which is how a first setting is told from a later change.
  SCM seen_position_ = SCM_BOOL_F;
  SCM seen_transposition_ = SCM_BOOL_F;
};

Clef_engraver::Clef_engraver (Context *c) : Engraver (c) {}

void
Clef_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Clef_engraver, bar_line);
}

void
Clef_engraver::process_music ()
{
  inspect_clef_properties ();
}

void
Clef_engraver::invalidate_alterations ()
{
  SCM proc = Vora::invalidate_alterations.is_bound ()
               ? SCM (Vora::invalidate_alterations)
               : SCM_BOOL_F;
  if (vo_is_procedure (proc))
    {
      apply_on_children (context (), proc);
      return;
    }
  // Once per interpretation: marked on the global context.
  Context *top = find_top_context (context ());
  // The mark sits on the top context, so the clef engravers of several staves share it and one
  // warning covers them. Without a top context the warning is repeated.
  SCM const key = scm_from_utf8_symbol ("invalidate-alterations-warned");
  if (top && scm_is_true (scm_object_property (top->self_cell (), key)))
    return;
  if (top)
    scm_set_object_property_x (top->self_cell (), key, SCM_BOOL_T);
  warning ("invalidate-alterations is not a procedure; accidentals are not"
           " reset at clef changes");
}

void
Clef_engraver::inspect_clef_properties ()
{
  SCM glyph = get_property (this, "clefGlyph");
  SCM position = get_property (this, "clefPosition");
  SCM transposition = get_property (this, "clefTransposition");
  SCM force = get_property (this, "forceClef");
  bool const forced = scm_is_eq (force, SCM_BOOL_T);
  // The comparison is by value: setting a property again to an equal string or number is no
  // change.
  bool const same = !scm_is_null (position)
                    && scm_is_true (scm_equal_p (glyph, seen_glyph_))
                    && scm_is_true (scm_equal_p (position, seen_position_))
                    && scm_is_true (scm_equal_p (transposition,
                                                 seen_transposition_));
  if (!same || forced)
    {
      // The glyph override has to be in place before create_clef, since the item takes its glyph
      // from the Clef definition in the context.
      invalidate_alterations ();
      set_glyph ();
      // seen_position_ still holds the value from before this change. At the first inspection it
      // is false, and this branch then makes a clef just when firstClef is true.
      if (scm_is_true (seen_position_)
          || scm_is_eq (get_property (this, "firstClef"), SCM_BOOL_T))
        create_clef ();
      // Tells a clef that comes from a change or from forceClef apart from one repeated at a bar
      // line.
      if (current_clef_)
        set_property (current_clef_, "non-default", SCM_BOOL_T);
      seen_glyph_ = glyph;
      seen_position_ = position;
      seen_transposition_ = transposition;
    }
  if (forced)
    {
      // forceClef acts once: it is emptied in the context that defines it, which may be an
      // enclosing one.
      SCM value;
      if (Context *where
          = context ()->where_defined (vo_symbol2scm ("forceClef"), &value))
        set_property (where, "forceClef", SCM_EOL);
    }
}

void
Clef_engraver::set_glyph ()
{
  SCM const clef = vo_symbol2scm ("Clef");
  SCM const sym = vo_symbol2scm ("glyph");
  // Takes back the glyph override of the last change before a new one is pushed, so that overrides
  // do not pile up.
  execute_pushpop_property (context (), clef, sym, SCM_UNDEFINED);
  SCM glyph = get_property (this, "clefGlyph");
  // An unset glyph leaves the definition's.
  if (!SCM_UNBNDP (glyph) && !scm_is_null (glyph))
    execute_pushpop_property (context (), clef, sym, glyph);
}

void
Clef_engraver::create_clef ()
{
  if (current_clef_)
    return;
  Item *c = make_item ("Clef", SCM_EOL);
  current_clef_ = c;
  SCM position = get_property (this, "clefPosition");
  if (scm_is_number (position))
    set_property (c, "staff-position", position);
  std::optional<int32_t> const t
    = clef_transposition (get_property (this, "clefTransposition"), c);
  // No modifier for a missing, unusable or zero transposition; the clef itself stays.
  if (!t || *t == 0)
    return;
  Item *m = make_item ("ClefModifier", SCM_EOL);
  // The numeral counts the starting step too, so 7 and -7 both show 8. Widening to 64 bits first
  // keeps the absolute value of INT32_MIN representable.
  int64_t const shown = std::abs (static_cast<int64_t> (*t)) + 1;
  SCM numeral = scm_from_utf8_string (std::to_string (shown).c_str ());
  SCM style = get_property (this, "clefTranspositionStyle");
  SCM formatter = get_property (this, "clefTranspositionFormatter");
  if (vo_is_procedure (formatter))
    {
      // An undefined result means that the call failed; the modifier then keeps the text of its
      // definition.
      SCM text = call_user_procedure (m, formatter, scm_list_2 (numeral, style));
      if (!SCM_UNBNDP (text))
        set_property (m, "text", text);
    }
  Side_position_interface::add_support (m, c);
  m->set_parent (c, X);
  m->set_parent (c, Y);
  // The side of the transposition, unless the user chose one.
  if (!is_scm<Direction> (get_property (m, "direction")))
    set_property (m, "direction", scm_from_int (*t < 0 ? -1 : 1));
  current_modifier_ = m;
}

void
Clef_engraver::acknowledge_bar_line (Grob_info info)
{
  if (dynamic_cast<Item *> (info.grob ())
      && scm_is_string (get_property (this, "clefGlyph")))
    create_clef ();
}

void
Clef_engraver::stop_translation_timestep ()
{
  if (current_clef_)
    {
      // Runs at the end of the step, when the non-default mark is settled; a clef repeated at a
      // bar line keeps its own break-visibility.
      SCM vis = get_property (this, "explicitClefVisibility");
      if (scm_is_eq (get_property (current_clef_, "non-default"), SCM_BOOL_T)
          && scm_is_vector (vis))
        set_property (current_clef_, "break-visibility", vis);
    }
  current_clef_ = nullptr;
  current_modifier_ = nullptr;
}

VO_ADD_TRANSLATOR (Clef_engraver,
                   /* create */ "Clef ClefModifier ",
                   /* desc */ "Determine and set reference point for pitches.",
                   /* read */
                   "clefGlyph clefTransposition clefTranspositionStyle"
                   " clefPosition explicitClefVisibility forceClef ",
                   /* write */ "");
