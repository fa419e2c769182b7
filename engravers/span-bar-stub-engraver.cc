/*
 * Makes SpanBarStub items in the contexts whose axis groups lie between the outer bar lines of a
 * span bar but hold none of its bar lines. Axis groups are remembered from step to step, while
 * span bars stay queued only until process_acknowledged can place them. That method compares
 * vertical indices to find the crossed groups, then creates a stub for each and announces it in
 * the crossed context. stop_translation_timestep prunes the remembered groups.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-properties.hh"
#include "item.hh"
#include "pointer-group-interface.hh"

#include <algorithm>
#include <vector>

// Gives the contexts that a span bar crosses without a bar line of their
// own a stub of it.
class Span_bar_stub_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Span_bar_stub_engraver);

public:
  void acknowledge_span_bar (Grob_info info);
  void acknowledge_hara_kiri_group_spanner (Grob_info info);
  void process_acknowledged ();
  void stop_translation_timestep ();

private:
  std::vector<Grob *> spanbars_;
  // Scanned member: (axis group . its context), the newest first.
  SCM axis_groups_ = SCM_EOL;
};

Span_bar_stub_engraver::Span_bar_stub_engraver (Context *c) : Engraver (c) {}

void
Span_bar_stub_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Span_bar_stub_engraver, span_bar);
  VO_ADD_ACKNOWLEDGER (Span_bar_stub_engraver, hara_kiri_group_spanner);
}

void
Span_bar_stub_engraver::acknowledge_span_bar (Grob_info info)
{
  spanbars_.push_back (info.grob ());
}

void
Span_bar_stub_engraver::acknowledge_hara_kiri_group_spanner (Grob_info info)
{
  Context *c = info.context ();
  // A missing context is stored as #f, which unsmob turns into a null pointer, so the loops over
  // this list skip the pair.
  axis_groups_ = scm_cons (scm_cons (info.grob ()->self_cell (),
                                     c ? c->self_cell () : SCM_BOOL_F),
                           axis_groups_);
}

namespace
{
struct Crossed
{
  Grob *group;
  Context *context;
  int index;
};
} // namespace

void
Span_bar_stub_engraver::process_acknowledged ()
{
  if (spanbars_.empty ())
    return;
  // Staves without an axis group (one removed, or its announcement
  // dropped by the step's budget) have no place for stubs: the span bars
  // wait for the groups to come.
  if (scm_is_null (axis_groups_))
    return;
  // The group at the head of the list stands for all: unless it hangs in a vertical alignment,
  // nothing is placed. Returning here leaves spanbars_ as it is, so a later call takes the same
  // span bars up again.
  Grob *first = unsmob<Grob> (scm_caar (axis_groups_));
  if (!first || !Grob::get_root_vertical_alignment (first))
    return;

  // Each live group's index, once for all span bars of the step.
  std::vector<Crossed> groups;
  for (SCM s = axis_groups_; scm_is_pair (s); s = scm_cdr (s))
    {
      Grob *g = unsmob<Grob> (scm_caar (s));
      Context *c = unsmob<Context> (scm_cdar (s));
      if (!g || !c || c->is_removable ())
        continue;
      groups.push_back ({g, c, Grob::get_vertical_axis_group_index (g)});
    }

  for (Grob *spanbar : spanbars_)
    {
      std::vector<Grob *> const bars = extract_grob_array (spanbar, "elements");
      std::vector<int> indices;
      for (Grob *b : bars)
        {
          int const i = Grob::get_vertical_axis_group_index (b);
          if (i >= 0)
            indices.push_back (i);
        }
      if (indices.empty ())
        continue;

      std::vector<std::pair<Context *, bool>> affected;
      for (Crossed const &c : groups)
        {
          // Negative indices must go before the conversion to unsigned below, where -1 would
          // become a huge number.
          if (c.index < 0)
            continue;
          unsigned const g = c.index;
          // Only groups strictly between the first and last bar line are crossed. With bar lines
          // on 0, 2 and 5, groups 1, 3 and 4 pass this test and the next; 2 is dropped by the
          // next, as it has a bar line of its own.
          if (!(g > unsigned (indices.front ()) && g < unsigned (indices.back ())))
            continue;
          if (std::find (indices.begin (), indices.end (), c.index)
              != indices.end ())
            continue;
          // Looks for the last bar line index not above the group. With bar lines on 0, 2 and 5
          // and a group at 3, k stops at 1, so bars[1] decides whether the stub is kept. The scan
          // counts on ascending indices.
          size_t k = 0;
          while (k + 1 < indices.size () && indices[k + 1] <= c.index)
            k++;
          if (!c.context->get_parent_context ())
            continue;
          bool const keep
            = k < bars.size ()
              && scm_is_eq (get_property (bars[k], "allow-span-bar"), SCM_BOOL_T);
          affected.push_back ({c.context, keep});
        }

      for (auto const &[context, keep] : affected)
        {
          // The properties are looked up in the crossed context, not in that of this engraver, so
          // settings made there reach the stub.
          SCM const props
            = Grob_property_info (context, vo_symbol2scm ("SpanBarStub"))
                .updated ();
          Item *stub = new Item (props);
          SCM const cell = stub->self_cell ();
          note_untypeset_grob (stub);
          stub->set_parent (spanbar, X);
          announce_grob (make_grob_info (stub, spanbar->self_cell ()), context);
          // The stub is announced before it is killed, so the announcement is made in both cases.
          if (!keep)
            stub->suicide ();
          // Keeps the cell reachable up to this point, so that the collector cannot free the new
          // stub while it is still being set up and announced.
          scm_remember_upto_here_1 (cell);
        }
    }
  spanbars_.clear ();
}

void
Span_bar_stub_engraver::stop_translation_timestep ()
{
  // Groups outlive the step because span bars of later steps must find them. Pairs whose context
  // has become removable or whose grob is gone are left out.
  SCM kept = SCM_EOL;
  for (SCM s = axis_groups_; scm_is_pair (s); s = scm_cdr (s))
    {
      Context *c = unsmob<Context> (scm_cdar (s));
      if (c && !c->is_removable () && unsmob<Grob> (scm_caar (s)))
        kept = scm_cons (scm_car (s), kept);
    }
  axis_groups_ = kept;
}

VO_ADD_TRANSLATOR (Span_bar_stub_engraver,
                   /* create */ "SpanBarStub ",
                   /* desc */
                   "Make stubs for span bars in all contexts that the span"
                   " bars cross.",
                   /* read */ "",
                   /* write */ "");
