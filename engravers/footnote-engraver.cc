#include "axis-group-interface.hh"
#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "music.hh"
#include "spanner.hh"

#include <map>
#include <vector>

// Gives every grob that carries a footnote music its footnote grob.
class Footnote_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Footnote_engraver);

public:
  void acknowledge_grob (Grob_info info) override;
  void acknowledge_end_grob (Grob_info info);
  void process_acknowledged ();
  void finalize () override;

private:
  void footnotify (Grob *g, SCM cause);
  void count_in_system (Grob *footnote);

  // Looked up only, never walked.
  std::map<Grob *, Spanner *> annotated_spanners_;
  std::vector<Spanner *> ended_footnotes_;
};

Footnote_engraver::Footnote_engraver (Context *c) : Engraver (c) {}

void
Footnote_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Footnote_engraver, grob);
  VO_ADD_END_ACKNOWLEDGER (Footnote_engraver, grob);
}

void
Footnote_engraver::finalize ()
{
  annotated_spanners_.clear ();
}

void
Footnote_engraver::footnotify (Grob *g, SCM cause)
{
  if (Spanner *s = dynamic_cast<Spanner *> (g))
    {
      Spanner *b = make_spanner ("FootnoteSpanner", cause);
      if (Item *col = unsmob<Item> (get_property (context (),
                                                  "currentMusicalColumn")))
        b->set_bound (LEFT, col);
      annotated_spanners_.emplace (s, b);
      b->set_parent (s, Y);
      b->set_parent (s, X);
      count_in_system (b);
    }
  else
    {
      Item *b = make_item ("FootnoteItem", cause);
      b->set_parent (g, Y);
      b->set_parent (g, X);
      count_in_system (b);
    }
}

// The mark counts in its system's height and outline, which page layout
// reads after numbering, so that it keeps clear of the margin and of
// what stands above.
void
Footnote_engraver::count_in_system (Grob *footnote)
{
  if (Grob *sys = unsmob<Grob> (get_property (context (), "rootSystem")))
    Axis_group_interface::add_element (sys, footnote);
}

void
Footnote_engraver::acknowledge_grob (Grob_info info)
{
  Grob *const g = info.grob ();
  Music *const m = unsmob<Music> (get_property (g, "footnote-music"));
  if (!m)
    return;
  if (!is_music_type (m, "footnote-event"))
    {
      m->programming_error ("Must be footnote-event.");
      return;
    }
  // The grob info turns the music into its event, which the footnote
  // grob keeps as its cause.
  footnotify (g, m->self_cell ());
  set_property (g, "footnote-music", SCM_EOL);
}

void
Footnote_engraver::acknowledge_end_grob (Grob_info info)
{
  auto it = annotated_spanners_.find (info.grob ());
  if (it != annotated_spanners_.end ())
    ended_footnotes_.push_back (it->second);
}

void
Footnote_engraver::process_acknowledged ()
{
  for (Spanner *b : ended_footnotes_)
    {
      Spanner *annotated = dynamic_cast<Spanner *> (b->get_parent (X));
      for (Direction d : {LEFT, RIGHT})
        {
          Item *bound = annotated ? annotated->get_bound (d) : nullptr;
          if (!bound)
            bound = unsmob<Item> (get_property (context (),
                                                "currentMusicalColumn"));
          if (bound)
            b->set_bound (d, bound);
        }
      announce_end_grob (b, SCM_EOL);
    }
  ended_footnotes_.clear ();
}

VO_ADD_TRANSLATOR (Footnote_engraver,
                   /* create */ "FootnoteItem FootnoteSpanner ",
                   /* doc */ "Create footnote texts.",
                   /* read */ "currentMusicalColumn ",
                   /* write */ "");
