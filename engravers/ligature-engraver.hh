#ifndef LIGATURE_ENGRAVER_HH
#define LIGATURE_ENGRAVER_HH

#include "engraver.hh"

#include <vector>

class Spanner;
class Stream_event;

// Collects the heads between a ligature's start and stop events into one
// spanner and hands the closed group to a notation style.  Not registered
// itself: each style registers these hooks as its own.
class Ligature_engraver : public Engraver
{
public:
  explicit Ligature_engraver (Context *c);
  char const *class_name () const override { return "Ligature_engraver"; }

  void listen_ligature (Stream_event *ev);
  void acknowledge_rest (Grob_info info);
  void acknowledge_ligature_head (Grob_info info);
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;
  void derived_mark () const override;

protected:
  virtual Spanner *create_ligature_spanner () = 0;
  virtual void typeset_ligature (Spanner *ligature,
                                 std::vector<Grob_info> const &heads)
    = 0;
  virtual Spanner *current_ligature () { return open_ligature_; }

  // Installed as the stencil of every head collected; '() for none.
  SCM head_stencil_callback_ = SCM_EOL;

private:
  Stream_event *ligature_events_[2] = {nullptr, nullptr};
  Spanner *open_ligature_ = nullptr;
  std::vector<Grob_info> open_heads_;
  Stream_event *open_start_event_ = nullptr;
  Spanner *closed_ligature_ = nullptr;
  std::vector<Grob_info> closed_heads_;
  Grob *last_musical_column_ = nullptr;
};

// For styles whose heads are glued into one figure.
class Coherent_ligature_engraver : public Ligature_engraver
{
public:
  explicit Coherent_ligature_engraver (Context *c) : Ligature_engraver (c) {}

protected:
  void typeset_ligature (Spanner *ligature,
                         std::vector<Grob_info> const &heads) override;
  virtual void build_ligature (Spanner *ligature,
                               std::vector<Grob_info> const &heads)
    = 0;
  // Moves what ITEM's column holds on ITEM's staff into COLUMN, OFFSET to
  // the right.
  void move_related_items_to_column (Item *item, Paper_column *column,
                                     double offset);
  // Whether E, held by the column OLD, moves with the heads: by default
  // only what stands in OLD itself, as its parts follow their parents.
  virtual bool moves_with_column (Grob *e, Paper_column *old) const;
  // Called for each item moved into another column.
  virtual void moved_to_column (Item *, Paper_column *) {}
};

// Whether the ligature event EV stops a ligature (else it starts one).
bool is_ligature_stop (Stream_event *ev);

// The staff steps of the pitch of G's cause; none gives its staff
// position.
int ligature_head_steps (Grob *g);

#endif // LIGATURE_ENGRAVER_HH
