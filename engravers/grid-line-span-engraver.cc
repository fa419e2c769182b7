#include "engraver.hh"
#include "grid-line-interface.hh"
#include "item.hh"

#include <vector>

// One line through the grid points of a time step, once there are two.
class Grid_line_span_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Grid_line_span_engraver);

public:
  void acknowledge_grid_point (Grob_info info);
  void stop_translation_timestep ();

private:
  // For one step only; the grobs are kept by the system.
  Item *spanline_ = nullptr;
  std::vector<Item *> lines_;
};

Grid_line_span_engraver::Grid_line_span_engraver (Context *c) : Engraver (c)
{
}

void
Grid_line_span_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Grid_line_span_engraver, grid_point);
}

void
Grid_line_span_engraver::acknowledge_grid_point (Grob_info info)
{
  Item *point = info.grob ()->as_item ();
  if (!point)
    return;
  lines_.push_back (point);
  if (lines_.size () >= 2 && !spanline_)
    {
      spanline_ = make_item ("GridLine", SCM_EOL);
      spanline_->set_parent (lines_[0], X);
    }
}

void
Grid_line_span_engraver::stop_translation_timestep ()
{
  if (spanline_)
    for (Item *point : lines_)
      Grid_line_interface::add_grid_point (spanline_, point);
  spanline_ = nullptr;
  lines_.clear ();
}

VO_ADD_TRANSLATOR (Grid_line_span_engraver,
                   /* create */ "GridLine ",
                   /* doc */ "This engraver makes cross-staff lines: It catches"
                              " all normal lines and draws a single span line"
                              " across them.",
                   /* read */ "",
                   /* write */ "");
