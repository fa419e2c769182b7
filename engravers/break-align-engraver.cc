/*
 * Creates at most one alignment per time step, when the first suitable non-musical item asks for
 * it, and gives it the left edge as its first group. Break-aligned items are sorted into groups by
 * their break-align-symbol, while break-alignable ones only take the alignment as X parent. All
 * state is dropped at the end of the step, so a later step builds an alignment of its own.
 */
#include "axis-group-interface.hh"
#include "break-alignment-interface.hh"
#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "warn.hh"

// Gathers the breakable items of a column into one BreakAlignment, a
// BreakAlignGroup per break-align symbol and a LeftEdge.
class Break_align_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Break_align_engraver);

public:
  void acknowledge_break_aligned (Grob_info info);
  void acknowledge_break_alignable (Grob_info info);
  void stop_translation_timestep ();

private:
  void create_alignment (Grob_info info);
  void add_to_group (SCM symbol, Item *item);

  Item *align_ = nullptr;
  Item *left_edge_ = nullptr;
  // Symbol -> group, in the order the groups came; a scanned member.
  SCM column_alist_ = SCM_EOL;
};

Break_align_engraver::Break_align_engraver (Context *c) : Engraver (c) {}

void
Break_align_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Break_align_engraver, break_aligned);
  VO_ADD_ACKNOWLEDGER (Break_align_engraver, break_alignable);
}

void
Break_align_engraver::acknowledge_break_aligned (Grob_info info)
{
  Item *item = dynamic_cast<Item *> (info.grob ());
  // An item with an X parent already has its place and is not moved into a group.
  if (!item || item->get_parent (X) || !Item::is_non_musical (item))
    return;
  SCM symbol = get_property (item, "break-align-symbol");
  if (!scm_is_symbol (symbol))
    return;
  if (!align_)
    create_alignment (info);
  add_to_group (symbol, item);
}

void
Break_align_engraver::acknowledge_break_alignable (Grob_info info)
{
  Item *item = dynamic_cast<Item *> (info.grob ());
  if (!item || !Item::is_non_musical (item))
    return;
  // The alignment is made even when the item keeps another X parent.
  if (!align_)
    create_alignment (info);
  if (!item->get_parent (X))
    item->set_parent (align_, X);
}

void
Break_align_engraver::create_alignment (Grob_info info)
{
  // align_ must be set before add_to_group runs, which uses it as the parent of a new group.
  align_ = make_item ("BreakAlignment", SCM_EOL);
  // The left edge belongs to the context of what asked for the alignment.
  Engraver *maker = dynamic_cast<Engraver *> (info.origin_translator ());
  if (!maker)
    {
      programming_error ("BreakAlignment from non-Engraver");
      maker = this;
    }
  left_edge_ = maker->make_item ("LeftEdge", SCM_EOL);
  add_to_group (get_property (left_edge_, "break-align-symbol"), left_edge_);
}

void
Break_align_engraver::add_to_group (SCM symbol, Item *item)
{
  // Symbols and immediate values are unique objects, so the cheaper identity test finds them;
  // other keys need a comparison by value.
  SCM entry = scm_is_symbol (symbol) || SCM_IMP (symbol)
                ? scm_assq (symbol, column_alist_)
                : scm_assoc (symbol, column_alist_);
  Item *group = nullptr;
  if (scm_is_pair (entry))
    group = unsmob<Item> (scm_cdr (entry));
  else
    {
      // The first item with a symbol becomes the cause of its group; later ones with the same
      // symbol find the group in the list.
      group = make_item ("BreakAlignGroup", item->self_cell ());
      set_property (group, "break-align-symbol", symbol);
      group->set_parent (align_, Y);
      // The call may return a new list head, so its result must be stored back.
      column_alist_ = scm_assoc_set_x (column_alist_, symbol, group->self_cell ());
      Break_alignment_interface::add_element (align_, group);
    }
  if (group)
    Axis_group_interface::add_element (group, item);
}

void
Break_align_engraver::stop_translation_timestep ()
{
  column_alist_ = SCM_EOL;
  align_ = nullptr;
  left_edge_ = nullptr;
}

VO_ADD_TRANSLATOR (Break_align_engraver,
                   /* create */ "BreakAlignment BreakAlignGroup LeftEdge ",
                   /* desc */
                   "Align grobs with corresponding @code{break-align-symbols}"
                   " into groups, and order the groups according to"
                   " @code{breakAlignOrder}.  The left edge of the alignment"
                   " gets a separate group, with a symbol @code{left-edge}.",
                   /* read */ "",
                   /* write */ "");
