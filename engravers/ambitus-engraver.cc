/*
 * Finds the lowest and highest pitch among the notes of a context and shows them as two heads
 * joined by a line. The grobs are made in the first process_music, to stand before the first note,
 * while the range is still unknown. The end of that step captures the position of middle C and the
 * key; note heads then widen range_ until finalize fills in positions and signs, or removes the
 * grobs if no pitch was met.
 */
#include "accidental-placement.hh"
#include "axis-group-interface.hh"
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "music.hh"
#include "pitch-interval.hh"
#include "pitch.hh"
#include "pointer-group-interface.hh"
#include "separation-item.hh"
#include "stream-event.hh"
#include "text-interface.hh"

namespace
{
// An exact integer of 32 bits: the only staff positions read here.
bool
int32_value (SCM x, int *out)
{
  if (!is_scm<int> (x))
    return false;
  *out = from_scm<int> (x);
  return true;
}
} // namespace

// Shows the range of the notes of its context before the first note.
class Ambitus_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Ambitus_engraver);

public:
  void derived_mark () const override;
  void process_music ();
  void acknowledge_note_head (Grob_info info);
  void stop_translation_timestep ();
  void finalize () override;

private:
  void create_ambitus ();
  int staff_offset (SCM layout, Pitch const &p);

  // Doubles as the mark that create_ambitus has run.
  Item *line_ = nullptr;
  Item *group_ = nullptr;
  Drul_array<Item *> heads_ {nullptr, nullptr};
  Drul_array<Item *> accidentals_ {nullptr, nullptr};
  Drul_array<Stream_event *> causes_ {nullptr, nullptr};
  Pitch_interval range_;
  bool start_captured_ = false;
  bool layout_reported_ = false;
  int start_c0_ = 0;
  SCM start_key_ = SCM_EOL;
};

Ambitus_engraver::Ambitus_engraver (Context *c) : Engraver (c) {}

void
Ambitus_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Ambitus_engraver, note_head);
}

// causes_ and the captured key are kept from their step until finalize, so the collector has to be
// told of them.
void
Ambitus_engraver::derived_mark () const
{
  scm_gc_mark (start_key_);
  for (Direction d : {DOWN, UP})
    if (causes_[d])
      scm_gc_mark (causes_[d]->self_cell ());
}

void
Ambitus_engraver::create_ambitus ()
{
  // No cause yet: which notes bound the range is known at the end, and finalize then sets the
  // cause of the heads.
  line_ = make_item ("AmbitusLine", SCM_EOL);
  group_ = make_item ("Ambitus", SCM_EOL);
  for (Direction d : {DOWN, UP})
    {
      heads_[d] = make_item ("AmbitusNoteHead", SCM_EOL);
      accidentals_[d] = make_item ("AmbitusAccidental", SCM_EOL);
      accidentals_[d]->set_parent (heads_[d], Y);
      set_object (heads_[d], "accidental-grob", accidentals_[d]->self_cell ());
      Axis_group_interface::add_element (group_, heads_[d]);
      Axis_group_interface::add_element (group_, accidentals_[d]);
    }
  line_->set_parent (heads_[DOWN], X);
  Axis_group_interface::add_element (group_, line_);
  start_captured_ = false;
}

void
Ambitus_engraver::process_music ()
{
  if (!line_)
    create_ambitus ();
}

void
Ambitus_engraver::stop_translation_timestep ()
{
  if (!line_ || start_captured_)
    return;
  Context *const c = context ();
  // Read at the end of the first step, not in process_music, so that a clef or key set during that
  // step counts.
  SCM const c0 = get_property (c, "middleCPosition");
  SCM const cue = get_property (c, "middleCCuePosition");
  int clef = 0;
  if (!int32_value (get_property (c, "middleCClefPosition"), &clef))
    clef = 0;
  int value = 0;
  // With an ottavation markup the bare clef position is used; with an integer middleCCuePosition,
  // or without an integer middleCPosition, clef plus offset. Clef -6 and offset -1 give -6 in the
  // first case and -7 in the second.
  if (Text_interface::is_markup (get_property (c, "ottavation")))
    start_c0_ = clef;
  else if (int32_value (c0, &value) && !is_scm<int> (cue))
    start_c0_ = value;
  else
    {
      int offset = 0;
      start_c0_ = clef;
      if (int32_value (get_property (c, "middleCOffset"), &offset))
        start_c0_ += offset;
    }
  start_key_ = get_property (c, "keyAlterations");
  start_captured_ = true;
}

void
Ambitus_engraver::acknowledge_note_head (Grob_info info)
{
  Stream_event *const ev = info.event_cause ();
  if (!ev || !in_event_class (ev, "note-event"))
    return;
  if (scm_is_eq (get_property (info.grob (), "ignore-ambitus"), SCM_BOOL_T))
    return;
  Pitch const *p = unsmob<Pitch> (get_property (ev, "pitch"));
  if (!p)
    return;
  // The result tells which ends moved. With a range from c to g, the b above moves the upper end
  // alone, so just causes_[UP] changes.
  Drul_array<bool> const expanded = range_.add_point (*p);
  for (Direction d : {DOWN, UP})
    if (expanded[d])
      causes_[d] = ev;
}

// The staff offset of P: the layout function's exact integer, else the
// step count, a failure reported once.
int
Ambitus_engraver::staff_offset (SCM layout, Pitch const &p)
{
  if (!vo_is_procedure (layout) || layout_reported_)
    return p.steps ();
  SCM const r = call_user_procedure_1 (heads_[DOWN], layout, p.smobbed_copy ());
  if (is_scm<int> (r))
    return from_scm<int> (r);
  // An error is reported by the call itself.
  layout_reported_ = true;
  if (!SCM_UNBNDP (r))
    heads_[DOWN]->warning (_f ("staffLineLayoutFunction should give an"
                               " integer, not %s; using the pitch",
                               vo_scm_write_string (r).c_str ()));
  return p.steps ();
}

void
Ambitus_engraver::finalize ()
{
  if (!line_)
    return;
  // range_ has no ends to read here, so the heads, signs and line made in advance are removed.
  if (range_.is_empty ())
    {
      for (Direction d : {DOWN, UP})
        {
          accidentals_[d]->suicide ();
          heads_[d]->suicide ();
        }
      line_->suicide ();
      return;
    }
  SCM const layout = get_property (context (), "staffLineLayoutFunction");
  Item *const placement
    = make_item ("AccidentalPlacement", accidentals_[DOWN]->self_cell ());
  for (Direction d : {DOWN, UP})
    {
      Pitch const &p = range_[d];
      Pitch const &other = range_[-d];
      Item *const head = heads_[d];
      Item *const acc = accidentals_[d];
      if (causes_[d])
        set_property (head, "cause", causes_[d]->self_cell ());
      // start_c0_ is the position of middle C: with -6 and an offset of 4, for the g above it, the
      // head goes to -2.
      int const pos = start_c0_ + staff_offset (layout, p);
      set_property (head, "staff-position", scm_from_int (pos));

      // An entry for this very octave wins over one for the note name in general; with neither, or
      // with a value that is not rational, the key's alteration counts as 0.
      SCM handle = scm_assoc (scm_cons (scm_from_int (p.get_octave ()),
                                        scm_from_int (p.get_notename ())),
                              start_key_);
      if (scm_is_false (handle))
        handle = scm_assoc (scm_from_int (p.get_notename ()), start_key_);
      Rational key_alteration (0);
      if (scm_is_pair (handle) && is_scm<Rational> (scm_cdr (handle)))
        key_alteration = from_scm<Rational> (scm_cdr (handle));
      // A sign shows where the key does not already imply it: f sharp under a key with f sharp has
      // none, f natural has one. If both ends share a step, as c and c sharp do, both get a sign
      // to tell them apart.
      bool const printed
        = p.get_alteration () != key_alteration
          || (p.steps () == other.steps ()
              && p.get_alteration () != other.get_alteration ());
      if (printed)
        set_property (acc, "alteration", to_scm (p.get_alteration ()));
      else
        {
          acc->suicide ();
          // The head must not keep a link to the removed sign.
          set_object (head, "accidental-grob", SCM_EOL);
        }
      Separation_item::add_conditional_item (head, placement);
      Accidental_placement::add_accidental (placement, acc, false, 0);
      Pointer_group_interface::add_grob (line_, vo_symbol2scm ("note-heads"),
                                         head);
    }
  Axis_group_interface::add_element (group_, placement);
}

// The class declares neither start_translation_timestep nor process_acknowledged, so these two
// bindings stay undefined and are not called.
VO_ADD_TRANSLATOR (Ambitus_engraver,
                   /* create */ "AccidentalPlacement Ambitus AmbitusAccidental"
                                " AmbitusLine AmbitusNoteHead ",
                   /* doc */ "Create an ambitus.",
                   /* read */ "keyAlterations middleCPosition middleCClefPosition"
                              " middleCCuePosition middleCOffset"
                              " staffLineLayoutFunction ",
                   /* write */ "");
