#include "engraver.hh"
#include "fingering-column.hh"
#include "international.hh"
#include "item.hh"
#include "side-position-interface.hh"

#include <vector>

// Gathers the fingerings of a step placed beside a chord into one column
// per side.  String numbers and stroke fingers set beside it join them:
// circles left of a chord in thirds would overlap otherwise.
class Fingering_column_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Fingering_column_engraver);

public:
  void acknowledge_finger (Grob_info info);
  void acknowledge_string_number (Grob_info info) { acknowledge_finger (info); }
  void acknowledge_stroke_finger (Grob_info info) { acknowledge_finger (info); }
  void acknowledge_arpeggio (Grob_info info);
  void process_acknowledged ();
  void stop_translation_timestep ();

private:
  // Left, then right.
  Item *columns_[2] = {nullptr, nullptr};
  std::vector<Grob *> candidates_[2];
  std::vector<Item *> fingerings_;
  // The step's arpeggios, which stand left of its left fingerings.
  std::vector<Grob *> arpeggios_;
};

Fingering_column_engraver::Fingering_column_engraver (Context *c)
  : Engraver (c)
{
}

void
Fingering_column_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Fingering_column_engraver, finger);
  VO_ADD_ACKNOWLEDGER (Fingering_column_engraver, string_number);
  VO_ADD_ACKNOWLEDGER (Fingering_column_engraver, stroke_finger);
  VO_ADD_ACKNOWLEDGER (Fingering_column_engraver, arpeggio);
}

void
Fingering_column_engraver::acknowledge_arpeggio (Grob_info info)
{
  arpeggios_.push_back (info.grob ());
}

void
Fingering_column_engraver::acknowledge_finger (Grob_info info)
{
  if (Item *item = dynamic_cast<Item *> (info.grob ()))
    fingerings_.push_back (item);
}

void
Fingering_column_engraver::process_acknowledged ()
{
  if (fingerings_.size () < 2)
    return;
  for (Item *&column : columns_)
    if (!column)
      column = make_item ("FingeringColumn", SCM_EOL);
}

void
Fingering_column_engraver::stop_translation_timestep ()
{
  for (Item *f : fingerings_)
    {
      // The axis first: a fingering above or below is not drawn now.
      if (Item::is_non_musical (f) || Side_position_interface::get_axis (f) != X
          || scm_is_false (get_property (f, "stencil")))
        continue;
      SCM const d = get_property (f, "direction");
      if (scm_is_exact_integer (d) && scm_is_signed_integer (d, -1, 1)
          && scm_to_int (d))
        candidates_[scm_to_int (d) < 0 ? 0 : 1].push_back (f);
      else
        f->warning (_ ("Cannot add a fingering without a direction."));
    }
  for (Grob *a : arpeggios_)
    for (Grob *f : candidates_[0])
      Side_position_interface::add_support (a, f);
  arpeggios_.clear ();
  for (int side = 0; side < 2; side++)
    {
      if (candidates_[side].size () < 2)
        {
          if (columns_[side])
            columns_[side]->suicide ();
        }
      else if (columns_[side])
        for (Grob *f : candidates_[side])
          Fingering_column::add_fingering (columns_[side], f);
      candidates_[side].clear ();
      columns_[side] = nullptr;
    }
  fingerings_.clear ();
}

VO_ADD_TRANSLATOR (Fingering_column_engraver,
                   /* create */ "FingeringColumn ",
                   /* doc */ "Find potentially colliding scripts and put them"
                             " into a @code{FingeringColumn} object; that will"
                             " fix the collisions.",
                   /* read */ "",
                   /* write */ "");
