#ifndef ENGRAVER_GROUP_HH
#define ENGRAVER_GROUP_HH

#include "engraver.hh"
#include "translator-group.hh"

#include <vector>

struct Announce_grob_info
{
  Grob_info info_;
  Direction start_end_;
};

// An acknowledger and the engraver to call it for, as Method_instance.
struct Acknowledger_instance
{
  SCM method_ = SCM_EOL;
  SCM instance_ = SCM_EOL;
  Translator *target_ = nullptr;
  Direct_acknowledger acknowledge_ = nullptr;
};

// The acknowledgers of one grob name in one group.
class Engraver_dispatch_list : public Simple_smob<Engraver_dispatch_list>
{
public:
  static SCM create (SCM translators, SCM interfaces, Direction d);
  void apply (Grob_info info) const;
  std::vector<Acknowledger_instance> const &entries () const
  {
    return dispatch_;
  }

private:
  std::vector<Acknowledger_instance> dispatch_;
};

// Set before the group part is built, so that the mark hook always finds
// valid values.
class Preinit_Engraver_group
{
protected:
  SCM acknowledge_hash_table_drul_[2] = {SCM_EOL, SCM_EOL};
};

// The group of every context on the engraving side: collects the grobs
// announced here and below and runs the acknowledgement rounds.
class Engraver_group : private Preinit_Engraver_group, public Translator_group
{
public:
  Engraver_group ();
  char const *class_name () const override { return "Engraver_group"; }
  void connect_to_context (Context *c) override;
  void disconnect_from_context () override;
  void derived_mark () const override;
  Engraver_group *as_engraver_group () override { return this; }
  static Engraver_group *smob_cast (Translator_group *g)
  {
    return g ? g->as_engraver_group () : nullptr;
  }
  virtual void announce_grob (Grob_info info, Direction d, Context *reroute);
  virtual void acknowledge_grobs ();

  void do_announces ();
  bool pending_grobs () const;
  void override (SCM ev);
  void revert (SCM ev);

protected:
  void do_announces (Announce_rounds &count);

  std::vector<Announce_grob_info> announce_infos_;
  // Announcements the current pass may take, those it took.
  long pass_budget_ = Announce_rounds::max_announcements_;
  long pass_taken_ = 0;
};

#endif // ENGRAVER_GROUP_HH
