#include "engraver.hh"
#include "item.hh"
#include "spanner.hh"

#include <vector>

// Marks the tab heads that start a slur or a glissando (span-start), so
// that a tied head followed by one can be drawn apart.
class Tab_tie_follow_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Tab_tie_follow_engraver);

public:
  void acknowledge_slur (Grob_info info);
  void acknowledge_glissando (Grob_info info);
  void acknowledge_tab_note_head (Grob_info info);
  void stop_translation_timestep ();

private:
  // Only within the step.
  std::vector<Spanner *> slurs_;
  std::vector<Spanner *> glissandi_;
  std::vector<Item *> heads_;
};

Tab_tie_follow_engraver::Tab_tie_follow_engraver (Context *c) : Engraver (c)
{
}

void
Tab_tie_follow_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Tab_tie_follow_engraver, slur);
  VO_ADD_ACKNOWLEDGER (Tab_tie_follow_engraver, glissando);
  VO_ADD_ACKNOWLEDGER (Tab_tie_follow_engraver, tab_note_head);
}

void
Tab_tie_follow_engraver::acknowledge_slur (Grob_info info)
{
  if (Spanner *s = dynamic_cast<Spanner *> (info.grob ()))
    slurs_.push_back (s);
}

void
Tab_tie_follow_engraver::acknowledge_glissando (Grob_info info)
{
  if (Spanner *s = dynamic_cast<Spanner *> (info.grob ()))
    glissandi_.push_back (s);
}

void
Tab_tie_follow_engraver::acknowledge_tab_note_head (Grob_info info)
{
  if (Item *h = dynamic_cast<Item *> (info.grob ()))
    heads_.push_back (h);
}

void
Tab_tie_follow_engraver::stop_translation_timestep ()
{
  for (Item *head : heads_)
    {
      bool marked = false;
      // A slur starts at a note column, whose cause is its first head.
      for (Spanner *slur : slurs_)
        if (Item *bound = slur->get_bound (LEFT))
          if (unsmob<Grob> (get_property (bound, "cause")) == head)
            {
              marked = true;
              break;
            }
      if (!marked)
        for (Spanner *glissando : glissandi_)
          if (glissando->get_bound (LEFT) == head)
            {
              marked = true;
              break;
            }
      if (marked)
        set_property (head, "span-start", SCM_BOOL_T);
    }
  slurs_.clear ();
  glissandi_.clear ();
  heads_.clear ();
}

VO_ADD_TRANSLATOR (Tab_tie_follow_engraver,
                   /* create */ "",
                   /* doc */
                   "Adjust TabNoteHead properties when a tie is followed by"
                   " a slur or glissando.",
                   /* read */ "",
                   /* write */ "");
