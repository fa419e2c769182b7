/*
 * Builds a tree of groups and staff slots from systemStartDelimiterHierarchy, makes a spanner for
 * each group whose type is usable, and fills the slots with staff symbols as they are announced.
 * The tree is built once, by whichever of process_music and the two acknowledgers runs first, and
 * the left bounds are set at that point. Calls on the root group spread through the tree by
 * recursion. At the end, finalize sets the right bounds, makes outer delimiters support the inner
 * ones and drops the tree.
 */
#include "command-column-bound.hh"
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "pointer-group-interface.hh"
#include "side-position-interface.hh"
#include "spanner.hh"
#include "warn.hh"

#include <memory>
#include <string>
#include <vector>

namespace
{
char const *const delimiter_types[] = {"SystemStartBrace", "SystemStartBracket",
                                       "SystemStartBar", "SystemStartSquare"};

bool
is_delimiter_type (SCM s)
{
  // Symbols are interned, so comparing with scm_is_eq is enough; a value that is no symbol matches
  // none of the names and gives false.
  for (char const *t : delimiter_types)
    if (scm_is_eq (s, scm_from_utf8_symbol (t)))
      return true;
  return false;
}

// Makes the delimiters of a tree; warns once of an unusable default.
struct Delimiter_maker
{
  Engraver *engraver;
  // Stays empty when the default is unusable; make then returns before it reads the name.
  std::string default_type;
  // The default written out when it is no delimiter, else empty.
  std::string invalid_default;
  // Where that default was set or unset, or null.
  Input const *default_origin;
  bool warned = false;

  // A null own_type asks for the default. The result is null when that default is unusable, so
  // callers must cope with a group that has no delimiter; a group with its own type is not
  // affected by a bad default.
  Spanner *make (std::string const *own_type)
  {
    std::string const &type = own_type ? *own_type : default_type;
    if (!own_type && !invalid_default.empty ())
      {
        if (!warned)
          Origin_diagnostics (default_origin)
            .warning (_f ("invalid system start delimiter: %s",
                          invalid_default.c_str ()));
        warned = true;
        return nullptr;
      }
    return engraver->internal_make_spanner (
      scm_from_utf8_symbol (type.c_str ()), SCM_EOL, __FILE__, __LINE__,
      __func__);
  }
};
} // namespace

// A node of the tree of groups read from systemStartDelimiterHierarchy.
class Bracket_nesting_node
{
public:
  // Children are deleted through pointers to this base, which needs a virtual destructor.
  virtual ~Bracket_nesting_node () = default;
  // Returns whether a free slot took the staff symbol; the search stops at the first node that
  // says true.
  virtual bool add_staff (Grob *staff_symbol) = 0;
  // The empty bodies from here on serve the staff slot, which has no delimiter to bind, support or
  // create.
  virtual void add_support (Grob *) {}
  virtual void set_bound (Direction, Engraver *, bool *) {}
  virtual void set_nesting_support (Grob *) {}
  virtual void create_grobs (Delimiter_maker &) {}
};

// A slot for one staff.
class Bracket_nesting_staff : public Bracket_nesting_node
{
public:
  bool add_staff (Grob *staff_symbol) override
  {
    // A filled slot refuses, which sends the search on to the next one.
    if (staff)
      return false;
    staff = staff_symbol;
    return true;
  }

  Grob *staff = nullptr;
};

// A group with its own delimiter.  The tree holds no Scheme value: its
// type is kept as a grob name, its grobs are kept alive by the system.
class Bracket_nesting_group : public Bracket_nesting_node
{
public:
  bool add_staff (Grob *staff_symbol) override;
  void add_support (Grob *g) override;
  void set_bound (Direction d, Engraver *e, bool *reported) override;
  void set_nesting_support (Grob *parent) override;
  void create_grobs (Delimiter_maker &maker) override;

  void from_list (SCM list);

  // Null until create_grobs has run, and afterwards too if no usable type was found, so it is
  // tested before each use.
  Spanner *delimiter = nullptr;
  // In list order, which is also the order in which staves fill the slots.
  std::vector<std::unique_ptr<Bracket_nesting_node>> children;
  // The type named in the group's list, when has_type.
  std::string delimiter_type;
  bool has_type = false;
};

// A pair opens a subgroup, a delimiter symbol sets this group's type, and anything else reserves
// one staff slot, whatever its value. So (SystemStartBrace a (SystemStartSquare b c)) gives a
// brace holding one slot and a square with two. If several delimiter symbols stand in one list,
// the last one counts; an empty list gives a group without children.
void
Bracket_nesting_group::from_list (SCM list)
{
  for (SCM s = list; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const e = scm_car (s);
      if (scm_is_pair (e))
        {
          auto group = std::make_unique<Bracket_nesting_group> ();
          group->from_list (e);
          children.push_back (std::move (group));
        }
      else if (scm_is_symbol (e) && is_delimiter_type (e))
        {
          delimiter_type = vo_symbol2string (e);
          has_type = true;
        }
      else
        children.push_back (std::make_unique<Bracket_nesting_staff> ());
    }
}

// Has to run before staves are added or bounds set, since both skip a group whose delimiter is
// still null.
void
Bracket_nesting_group::create_grobs (Delimiter_maker &maker)
{
  delimiter = maker.make (has_type ? &delimiter_type : nullptr);
  for (auto &c : children)
    c->create_grobs (maker);
}

// Searches depth first, so the first free slot in list order takes the staff. On the way back,
// each group on the path adds the staff to its delimiter's elements, so an outer delimiter also
// covers the staves of inner groups. For ((a b) c) the third staff is refused by the inner group
// and recorded by the outer one alone.
bool
Bracket_nesting_group::add_staff (Grob *staff_symbol)
{
  for (auto &c : children)
    if (c->add_staff (staff_symbol))
      {
        if (delimiter)
          Pointer_group_interface::add_grob (delimiter, vo_symbol2scm ("elements"),
                                             staff_symbol);
        return true;
      }
  return false;
}

void
Bracket_nesting_group::add_support (Grob *g)
{
  if (delimiter)
    Side_position_interface::add_support (g, delimiter);
  for (auto &c : children)
    c->add_support (g);
}

void
Bracket_nesting_group::set_bound (Direction d, Engraver *e, bool *reported)
{
  if (delimiter)
    bound_at_command_column (e, delimiter, d, reported);
  for (auto &c : children)
    c->set_bound (d, e, reported);
}

// The root is called with null, as nothing encloses it. For a brace around a bracket, the brace
// becomes a support of the bracket.
void
Bracket_nesting_group::set_nesting_support (Grob *parent)
{
  if (parent && delimiter)
    Side_position_interface::add_support (delimiter, parent);
  // A group without a delimiter passes its parent's on.
  Grob *const next = delimiter ? delimiter : parent;
  for (auto &c : children)
    c->set_nesting_support (next);
}

class System_start_delimiter_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (System_start_delimiter_engraver);

public:
  void process_music ();
  void acknowledge_staff_symbol (Grob_info info);
  void acknowledge_system_start_delimiter (Grob_info info);
  void finalize () override;

private:
  void build_tree ();

  // Null means that the tree is still to be built, or that finalize has dropped it.
  std::unique_ptr<Bracket_nesting_group> nesting_;
  // Its address goes into both the left and the right set_bound walk, so the two share one state.
  bool bound_reported_ = false;
};

System_start_delimiter_engraver::System_start_delimiter_engraver (Context *c)
  : Engraver (c)
{
}

void
System_start_delimiter_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (System_start_delimiter_engraver, staff_symbol);
  VO_ADD_ACKNOWLEDGER (System_start_delimiter_engraver, system_start_delimiter);
}

void
System_start_delimiter_engraver::build_tree ()
{
  nesting_ = std::make_unique<Bracket_nesting_group> ();
  SCM const hierarchy = get_property (this, "systemStartDelimiterHierarchy");
  SCM const default_sym = vo_symbol2scm ("systemStartDelimiter");
  SCM const default_type = internal_get_property (default_sym);
  nesting_->from_list (hierarchy);
  Delimiter_maker maker{this, "", "", nullptr, false};
  if (is_delimiter_type (default_type))
    maker.default_type = vo_symbol2string (default_type);
  else
    {
      maker.invalid_default = vo_scm_write_string (default_type);
      maker.default_origin = context ()->setting_origin (default_sym);
    }
  nesting_->create_grobs (maker);
  nesting_->set_bound (LEFT, this, &bound_reported_);
}

void
System_start_delimiter_engraver::process_music ()
{
  // Makes the delimiters exist even if no staff symbol has been announced yet; later steps find
  // the tree and leave it alone.
  if (!nesting_)
    build_tree ();
}

void
System_start_delimiter_engraver::acknowledge_staff_symbol (Grob_info info)
{
  if (!nesting_)
    build_tree ();
  Grob *staff = info.grob ();
  if (!nesting_->add_staff (staff))
    {
      // There are more staves than slots: the root gets one more at its end, so the second
      // add_staff succeeds and the staff is recorded by the root's delimiter only. With an empty
      // hierarchy every staff comes in this way.
      nesting_->children.push_back (std::make_unique<Bracket_nesting_staff> ());
      nesting_->add_staff (staff);
    }
}

void
System_start_delimiter_engraver::acknowledge_system_start_delimiter (
  Grob_info info)
{
  if (!nesting_)
    build_tree ();
  nesting_->add_support (info.grob ());
}

void
System_start_delimiter_engraver::finalize ()
{
  if (!nesting_)
    return;
  nesting_->set_bound (RIGHT, this, &bound_reported_);
  nesting_->set_nesting_support (nullptr);
  nesting_.reset ();
}

VO_ADD_TRANSLATOR (System_start_delimiter_engraver,
                   /* create */
                   "SystemStartSquare SystemStartBrace SystemStartBracket"
                   " SystemStartBar ",
                   /* desc */
                   "Create a system start delimiter (i.e., a"
                   " @code{SystemStartBar}, @code{SystemStartBrace},"
                   " @code{SystemStartBracket} or @code{SystemStartSquare}"
                   " spanner).",
                   /* read */
                   "systemStartDelimiter systemStartDelimiterHierarchy"
                   " currentCommandColumn ",
                   /* write */ "");
