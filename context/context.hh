#ifndef CONTEXT_HH
#define CONTEXT_HH

#include "acceptance-set.hh"
#include "direction.hh"
#include "moment.hh"
#include "smobs.hh"

#include <string>
#include <vector>

class Context_def;
class Dispatcher;
class Diagnostics;
class Duration;
class Input;
class Output_def;
class Stream_event;

// One node of the interpretation tree: properties inherited by the
// contexts below, child contexts, and two dispatchers, the event source
// (events sent here) and events below (those and every child's).
class Context : public Smob<Context>
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;
  int print_smob (SCM port, scm_print_state *) const;

  enum FindMode
  {
    FIND_CREATE,
    FIND_ONLY,
    CREATE_UNIQUE
  };

  Context ();
  Context (Context const &) = delete;
  Context &operator= (Context const &) = delete;
  virtual ~Context ();
  virtual char const *class_name () const { return "Context"; }
  virtual void derived_mark () const {}
  virtual bool is_accessible_to_user () const { return true; }
  // The root's; none once the context has left its tree.
  virtual Output_def *get_output_def () const;
  // The root's current moment; zero once the context has left its tree.
  virtual Moment now_mom () const;

  // Properties.
  SCM internal_get_property (SCM sym) const;
  Context *where_defined (SCM sym, SCM *value) const;
  bool here_defined (SCM sym, SCM *value) const;
  void internal_set_property (SCM sym, SCM value);
  // The same, with the type check's message located at WHERE.
  void internal_set_property (SCM sym, SCM value, Diagnostics const *where);
  void instrumented_set_property (SCM sym, SCM value, char const *file,
                                  int line, char const *function)
  {
    (void) file, (void) line, (void) function;
    internal_set_property (sym, value);
  }
  void unset_property (SCM sym);
  // Where the \set (or \with) that gave SYM its present value here
  // stands, or the \unset that left it undefined here; null when the
  // value came another way.
  Input const *property_origin (SCM sym) const;
  // The same for the context where SYM is defined, seen from here; where
  // it is defined nowhere, the nearest \unset of it.
  Input const *setting_origin (SCM sym) const;
  // The music that asked for this context, or null.
  Input const *creation_origin () const;
  // Records WHERE as the place that gave SYM its VALUE here (undefined for
  // an unset).
  void note_property_origin (SCM sym, SCM value, Input const *where);
  // The CreateContext event that made this context (its origin is the
  // music that asked for it), or the empty list.
  SCM creation_event () const { return creation_event_; }
  // The own table as an alist sorted by name.
  SCM properties_as_alist () const;
  SCM properties_dict () const { return properties_; }

  // Names and structure.
  SCM context_name_symbol () const;
  std::string context_name () const;
  std::string const &id_string () const { return id_string_; }
  void set_id_string (std::string const &id) { id_string_ = id; }
  bool is_alias (SCM sym) const;
  void add_alias (SCM sym);
  bool is_bottom_context () const;
  void add_context (Context *child);
  void disconnect_from_parent ();
  std::vector<Context_def *> path_to_acceptable_context (SCM name) const;
  Context *get_parent_context () const { return parent_; }
  SCM children_contexts () const { return children_; }
  SCM get_definition () const { return definition_; }
  SCM get_definition_mods () const { return definition_mods_; }
  Acceptance_set &acceptance () { return acceptance_; }
  Acceptance_set const &acceptance () const { return acceptance_; }
  SCM default_child_context_name () const
  {
    return acceptance_.default_child ();
  }
  // The translator group's Scheme value, or '(); set by the group.
  SCM implementation () const { return implementation_; }
  void set_implementation (SCM group) { implementation_ = group; }
  int iterator_count () const { return iterator_count_; }

  Dispatcher *event_source () const { return event_source_; }
  Dispatcher *events_below () const { return events_below_; }

  // Events: a new event of CLASS (its class list made by the data files)
  // with the property pairs KV, broadcast on the event source.
  void internal_send_stream_event (SCM event_class, Input const *origin,
                                   std::initializer_list<SCM> kv = {});

  Context *create_context (Context_def *def, std::string const &id, SCM ops);
  // While one lives, the contexts created take ORIGIN (the music that
  // asked for them) as the place of their creation event, so that the
  // messages of their \with settings are located there.
  class Creation_origin
  {
  public:
    explicit Creation_origin (Input const *origin) : saved_ (current_)
    {
      current_ = origin;
    }
    ~Creation_origin () { current_ = saved_; }
    Creation_origin (Creation_origin const &) = delete;
    Creation_origin &operator= (Creation_origin const &) = delete;

  private:
    friend class Context;
    static Input const *current_;
    Input const *saved_;
  };
  void acknowledge_infant (SCM event);
  void add_global_finalization (SCM f);
  SCM make_revert_finalization (SCM sym);

  // The handlers of the context-level events.
  void create_context_from_event (SCM event);
  void remove_context (SCM event);
  void change_parent (SCM event);
  void set_property_from_event (SCM event);
  void unset_property_from_event (SCM event);

  void check_removal ();
  bool is_removable () const;

  // Searches.
  Context *find_context (Direction d, SCM type, std::string const &id);
  Context *find_create_context (Direction d, SCM type, std::string const &id,
                                SCM ops);
  Context *create_unique_context (Direction d, SCM type,
                                  std::string const &id, SCM ops);
  Context *find (FindMode mode, Direction d, SCM type, std::string const &id,
                 SCM ops);
  bool matches (SCM type, std::string const &id) const;
  Context *create_hierarchy (std::vector<Context_def *> const &path,
                             std::string const &intermediate_id,
                             std::string const &id, SCM ops);
  Context *find_child_to_adopt_grandchild (SCM type, SCM grandchild_type);
  // WHERE, the music that asks, locates the warning when none is found.
  Context *get_default_interpreter (std::string const &id = "",
                                    Diagnostics const *where = nullptr);
  Context *get_user_accessible_interpreter ();
  static std::string diagnostic_id (SCM type, std::string const &id);

  // Set by Context_def::instantiate.
  void set_definition (SCM def, SCM mods);
  void set_aliases (SCM aliases) { aliases_ = aliases; }
  void set_adopts_grandchildren (bool b) { adopts_grandchildren_ = b; }
  bool adopts_grandchildren () const { return adopts_grandchildren_; }

  // Deeper trees are refused: the walks over them are recursive.
  static constexpr int max_depth_ = 1000;
  // Contexts from the root down to this one, and from this one to its
  // deepest descendant.
  int depth () const;
  int height () const;

  // Subscribes the context-level handlers on the event source (all for a
  // new child, the first for the global context).
  void subscribe_handlers (bool all);

protected:
  bool accept_property_event (Stream_event *ev, SCM sym, SCM value);
  Context *unchecked_find (FindMode mode, Direction d, SCM type,
                           std::string const &id, SCM ops);
  Context *core_find (FindMode mode, Direction d, SCM type,
                      std::string const &id, SCM ops);

  int iterator_count_ = 0;
  // The "AnnounceNewContext" event recorded while waiting for a child.
  SCM infant_event_ = SCM_EOL;
  Context *parent_ = nullptr;
  SCM definition_ = SCM_EOL;
  SCM definition_mods_ = SCM_EOL;
  SCM properties_ = SCM_EOL;
  // (symbol value . origin) for each property set by an event here.
  SCM set_origins_ = SCM_EOL;
  SCM creation_event_ = SCM_EOL;
  // The origin of the creation event: an Input, or not one.
  SCM creation_origin_ = SCM_EOL;
  SCM children_ = SCM_EOL;
  Acceptance_set acceptance_;
  bool adopts_grandchildren_ = false;
  SCM aliases_ = SCM_EOL;
  SCM implementation_ = SCM_EOL;
  std::string id_string_;
  Dispatcher *event_source_ = nullptr;
  Dispatcher *events_below_ = nullptr;

  friend class Context_handle;
};

// A counted link to a context: while set, the context is not removed.
// Destruction does not release the count; owners call set_context
// (nullptr) first.
class Context_handle
{
public:
  Context_handle () = default;
  Context_handle (Context_handle const &other);
  ~Context_handle () = default;
  Context_handle &operator= (Context_handle const &other);

  void set_context (Context *c);
  Context *get_context () const { return context_; }
  int get_count () const { return context_->iterator_count_; }

private:
  void up (Context *c);
  void down ();

  Context *context_ = nullptr;
};

Context *find_top_context (Context *c);
Context *find_context_above_by_parent_type (Context *c, SCM type);

// Helpers over timing and melisma properties.
Rational measure_length (Context const *c);
Moment measure_position (Context const *c);
Moment measure_position (Context const *c, Duration const *d);
int measure_number (Context const *c);
void set_context_property_on_children (Context *c, SCM sym, SCM value);
bool melisma_busy (Context *c);
bool check_repeat_count_visibility (Context const *c, SCM count);

#ifndef get_property
#define get_property(p, name) ((p)->internal_get_property (vo_symbol2scm (name)))
#define set_property(p, name, value)                                           \
  ((p)->internal_set_property (vo_symbol2scm (name), (value)))
#endif

#endif // CONTEXT_HH
