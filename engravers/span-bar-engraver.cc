/*
 * Gathers the bar lines of a time step, makes one SpanBar when two have come, and at the end of
 * the step tells each bar line on which sides the span bar goes on. acknowledge_bar_line only
 * raises make_spanbar_; the item itself is made in process_acknowledged, from the bars listed by
 * then.
 */
#include "engraver.hh"
#include "item.hh"
#include "pointer-group-interface.hh"

#include <vector>

// Joins the bar lines of one time step below the context by a span bar.
class Span_bar_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Span_bar_engraver);

public:
  void acknowledge_bar_line (Grob_info info);
  void process_acknowledged ();
  void stop_translation_timestep ();

private:
  Item *spanbar_ = nullptr;
  bool make_spanbar_ = false;
  std::vector<Item *> bars_;
};

Span_bar_engraver::Span_bar_engraver (Context *c) : Engraver (c) {}

void
Span_bar_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Span_bar_engraver, bar_line);
}

void
Span_bar_engraver::acknowledge_bar_line (Grob_info info)
{
  Grob *g = info.grob ();
  // A grob that is itself a span bar must not count towards the two bar lines needed, nor become
  // an element of one.
  if (g->internal_has_interface (vo_symbol2scm ("span-bar-interface")))
    return;
  Item *bar = dynamic_cast<Item *> (g);
  if (!bar)
    return;
  bars_.push_back (bar);
  if (bars_.size () >= 2 && !spanbar_)
    make_spanbar_ = true;
}

void
Span_bar_engraver::process_acknowledged ()
{
  if (!make_spanbar_)
    return;
  spanbar_ = make_item ("SpanBar", SCM_EOL);
  spanbar_->set_parent (bars_[0], X);
  for (Item *b : bars_)
    Pointer_group_interface::add_grob (spanbar_, vo_symbol2scm ("elements"), b);
  make_spanbar_ = false;
}

void
Span_bar_engraver::stop_translation_timestep ()
{
  if (spanbar_)
    {
      SCM const sb = spanbar_->self_cell ();
      size_t const n = bars_.size ();
      // The car tells whether another bar line follows in the list, the cdr whether one precedes.
      // Three bars get (sb . #f), (sb . sb) and (#f . sb).
      for (size_t i = 0; i < n; i++)
        set_object (bars_[i], "has-span-bar",
                    scm_cons (i + 1 < n ? sb : SCM_BOOL_F,
                              i > 0 ? sb : SCM_BOOL_F));
      spanbar_ = nullptr;
    }
  bars_.clear ();
}

VO_ADD_TRANSLATOR (Span_bar_engraver,
                   /* create */ "SpanBar ",
                   /* desc */
                   "Make cross-staff bar lines: It catches all normal bar"
                   " lines and draws a single span bar across them.",
                   /* read */ "",
                   /* write */ "");
