#ifndef GROB_HH
#define GROB_HH

#include "axis.hh"
#include "diagnostics.hh"
#include "direction.hh"
#include "interval.hh"
#include "protected-scm.hh"
#include "smobs.hh"
#include "vora-guile-macros.hh"

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

class Input;
class Output_def;
class Stencil;
class Item;
class Stream_event;
class System;
class Spanner;

using vsize = std::size_t;

// The extent and offset of a grob on one axis, as far as they are known,
// and its parent there.
struct Axis_cache
{
  bool extent_valid_ = false;
  bool offset_valid_ = false;
  // While the pure offset is computed (Y only), to report cycles.
  bool pure_offset_in_progress_ = false;
  Interval extent_;
  double offset_ = 0.0;
  class Grob *parent_ = nullptr;
};

// A graphical object: everything about it is a property, computed on
// first read by the callback stored there.
class Grob : public Smob<Grob>, public Diagnostics
{
public:
  static char const *const type_p_name_;
  // Most grobs own nothing but collector memory: only the classes that
  // own native memory ask for their destructor (request_free).
  static constexpr bool smob_free_on_request_ = true;

  explicit Grob (SCM basic_props);
  Grob (Grob const &src);
  Grob &operator= (Grob const &) = delete;
  virtual ~Grob () = default;

  // Diagnostics: messages are located at the ultimate causing event.
  Input const *origin () const override;

  virtual char const *class_name () const { return "Grob"; }
  virtual Grob *clone () const = 0;
  // This grob as an item or a spanner, or null: cheaper than
  // dynamic_cast, which compares type names up the hierarchy.
  virtual Item *as_item () const { return nullptr; }
  virtual Spanner *as_spanner () const { return nullptr; }
  virtual System *get_system () const { return nullptr; }
  virtual void do_break_processing () {}
  virtual Grob *find_broken_piece (System *) const { return nullptr; }
  virtual void break_breakable_item (System *) {}
  virtual void handle_broken_dependencies ();
  virtual void handle_prebroken_dependencies ();
  virtual bool internal_set_as_bound_of_spanner (Spanner *, Direction)
  {
    return false;
  }
  virtual Interval pure_y_extent (Grob *refp, vsize start, vsize end);
  // Subclasses give the ranks they cover; this base body keeps the
  // constructor's callbacks from reaching a pure virtual.
  virtual Interval_t<int> spanned_rank_interval () const
  {
    return Interval_t<int> (0, 0);
  }

  // Properties.
  // The key filter's bit for SYM (see mutable_keys_).
  static std::uint64_t key_bit (SCM sym)
  {
    std::uintptr_t const a = SCM_UNPACK (sym);
    return std::uint64_t (1) << (((a >> 5) ^ (a >> 11) ^ (a >> 17)) & 63);
  }
  SCM internal_get_property_data (SCM sym) const;
  SCM internal_get_property (SCM sym) const;
  SCM internal_get_pure_property (SCM sym, vsize start, vsize end) const;
  SCM internal_get_maybe_pure_property (SCM sym, bool pure, vsize start,
                                        vsize end) const;
  void internal_set_property (SCM sym, SCM value);
  void instrumented_set_property (SCM sym, SCM value, char const *file,
                                  int line, char const *function)
  {
    (void) file, (void) line, (void) function;
    internal_set_property (sym, value);
  }
  void internal_del_property (SCM sym);
  SCM internal_get_object (SCM sym) const;
  void internal_set_object (SCM sym, SCM value);
  bool internal_has_interface (SCM iface) const;
  SCM get_property_alist_chain (SCM global) const;
  SCM try_callback_on_alist (SCM *alist, SCM sym, SCM proc) const;
  void internal_set_value_on_alist (SCM *alist, SCM sym, SCM value) const;
  void set_value_on_handle (SCM handle, SCM sym, SCM value) const;
  void check_stored_value (SCM sym, SCM value) const;

  // Life and output.
  void suicide ();
  bool is_live () const { return live_; }
  // Whether a system has taken the grob (its own, not its original's).
  bool is_typeset () const { return typeset_; }
  void set_typeset () { typeset_ = true; }
  Stencil *get_stencil () const;
  Stencil get_print_stencil () const;
  Stream_event *event_cause () const;
  Stream_event *ultimate_event_cause () const;
  std::string name () const;

  int print_smob (SCM port, scm_print_state *) const;

  // Geometry.
  Grob *get_parent (Axis a) const { return dim_cache_[a].parent_; }
  void set_parent (Grob *g, Axis a);
  double get_offset (Axis a) const;
  // The offset along A as far as it was computed, without computing it:
  // 0 before the first read or move.
  double known_offset (Axis a) const
  {
    return dim_cache_[a].offset_valid_ ? dim_cache_[a].offset_ : 0.0;
  }
  void translate_axis (double amount, Axis a);
  double relative_coordinate (Grob const *refp, Axis a) const;
  double parent_relative (Grob const *refp, Axis a) const;
  double pure_relative_y_coordinate (Grob const *refp, vsize start,
                                     vsize end);
  double maybe_pure_coordinate (Grob const *refp, Axis a, bool pure,
                                vsize start, vsize end);
  Interval extent (Grob const *refp, Axis a) const;
  Interval maybe_pure_extent (Grob *refp, Axis a, bool pure, vsize start,
                              vsize end);
  void flush_extent_cache (Axis a);
  Grob *common_refpoint (Grob const *other, Axis a) const;
  bool check_cross_staff (Grob *common_y);
  // Moves the parents to their versions on this grob's line or side.
  void fixup_refpoint ();
  // Rebuilds the object alist from ALIST with every link replaced by its
  // version for CRITERION.
  void substitute_object_links (SCM criterion, SCM alist);

  static System *get_system (Grob *me);
  static Grob *get_root_vertical_alignment (Grob *g);
  static Grob *get_vertical_axis_group (Grob *g);
  static int get_vertical_axis_group_index (Grob *g);
  static bool vertical_less (Grob *a, Grob *b);
  static bool pure_vertical_less (Grob *a, Grob *b);
  static bool internal_vertical_less (Grob *a, Grob *b, bool pure);
  static bool less (Grob *a, Grob *b);

  Output_def *layout () const { return layout_; }
  void set_layout (Output_def *layout) { layout_ = layout; }
  Grob *original () const { return original_; }
  SCM interfaces () const { return interfaces_; }
  SCM basic_properties () const { return immutable_property_alist_; }
  SCM mutable_properties () const { return mutable_property_alist_; }
  SCM object_alist () const { return object_alist_; }
  // The order in which grobs were made, for walks that must not depend
  // on addresses.
  unsigned long serial () const { return serial_; }

  // Published callbacks.
  VO_DECLARE_SCHEME_CALLBACK (stencil_width, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (stencil_height, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_stencil_height,
                              (SCM smob, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (x_parent_positioning, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (y_parent_positioning, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (vertical_skylines_from_stencil, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (horizontal_skylines_from_stencil, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (vertical_skylines_from_element_stencils,
                              (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (horizontal_skylines_from_element_stencils,
                              (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_vertical_skylines_from_element_stencils,
                              (SCM smob, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (pure_horizontal_skylines_from_element_stencils,
                              (SCM smob, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (simple_vertical_skylines_from_extents,
                              (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_simple_vertical_skylines_from_extents,
                              (SCM smob, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (simple_horizontal_skylines_from_extents,
                              (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_simple_horizontal_skylines_from_extents,
                              (SCM smob, SCM start, SCM end));
  // The skylines of the elements in ME's frame, and those of ME's
  // extents, as new Skyline_pair values.
  static SCM internal_skylines_from_element_stencils (Grob *me,
                                                      Axis horizon_axis,
                                                      bool pure, int start,
                                                      int end);
  static SCM maybe_pure_internal_simple_skylines_from_extents (
    Grob *me, Axis horizon_axis, bool pure, int start, int end, bool ignore_x,
    bool ignore_y);

protected:
  Axis_cache dim_cache_[2];
  Output_def *layout_ = nullptr;
  Grob *original_ = nullptr;
  SCM immutable_property_alist_ = SCM_EOL;
  SCM mutable_property_alist_ = SCM_EOL;
  SCM object_alist_ = SCM_EOL;
  SCM interfaces_ = SCM_EOL;

private:
  void init ();
  // The extent and skyline callbacks that a grob gets where its
  // definition leaves them unset are shared: they are read as if the
  // grob's mutable list began with them (one bit each in fallbacks_),
  // until the grob stores or removes its own entry.
  SCM fallback_property (SCM sym) const;
  // The key bits of the properties with a fallback: a read of any other
  // key (nearly every read) skips fallback_property.  Set by the first
  // grob made, before any grob has a fallback.
  static std::uint64_t fallback_keys_;
  void note_removed (SCM sym);
  // Whether SYM may have an entry in *ALIST: false only where the key
  // filter proves it absent.
  bool may_hold_key (SCM const *alist, SCM sym) const
  {
    if (alist == &mutable_property_alist_)
      return mutable_keys_ & key_bit (sym);
    if (alist == &object_alist_)
      return object_keys_ & key_bit (sym);
    return true;
  }
  // *ALIST with SYM set to VALUE, as scm_assq_set_x, without the walk
  // where the filter proves SYM absent.
  SCM assq_set (SCM *alist, SCM sym, SCM value) const
  {
    return may_hold_key (alist, sym) ? scm_assq_set_x (*alist, sym, value)
                                     : scm_acons (sym, value, *alist);
  }
  // Counts the removals and rewrites of any grob's lists: an entry found
  // before a callback is still the first of its key after it when none
  // happened.
  static unsigned long alist_rewrites_;
  void note_key (SCM const *alist, SCM sym) const
  {
    if (alist == &mutable_property_alist_)
      mutable_keys_ |= key_bit (sym);
    else if (alist == &object_alist_)
      object_keys_ |= key_bit (sym);
  }
  unsigned long serial_ = 0;
  // One bit (of the symbol's address) for each key ever stored in the
  // mutable list and in the object list: a read of a key without its bit
  // skips the list.
  mutable std::uint64_t mutable_keys_ = 0;
  mutable std::uint64_t object_keys_ = 0;
  unsigned char fallbacks_ = 0;
  // Until suicide (); a grob of an empty definition is alive too.
  bool live_ = true;
  bool typeset_ = false;
};

// Process-wide holders of the callback setters; nothing calls them.
extern Protected_scm modification_callback;
extern Protected_scm cache_callback;
extern Protected_scm grob_property_callback_stack;

// The pure value of VALUE (a container, a procedure or a plain value) of
// grob G for the columns START to END.
SCM call_pure_function (SCM value, Grob const *g, vsize start, vsize end);

// The grob of a system, null for null; the systems define it.
Grob *system_as_grob (System *s);

// Common reference points of many grobs, starting from COMMON.
Grob *common_refpoint_of_list (SCM elist, Grob *common, Axis a);
Grob *common_refpoint_of_array (std::span<Grob *const> arr, Grob *common,
                                Axis a);
// Walks the set in the order the grobs were made.
Grob *common_refpoint_of_array (std::set<Grob *> const &arr, Grob *common,
                                Axis a);
Interval robust_relative_extent (Grob *me, Grob *refp, Axis a);
Grob *get_maybe_root_vertical_alignment (Grob *g, Grob *maybe);
void uniquify (std::vector<Grob *> &grobs);

// The layout's line-thickness and staff-space of G, through the layout's
// variables: 0.0 and 1.0 when missing, not a number or without layout.
double grob_layout_dimension (Grob const *g, SCM sym, double fallback);

// The entry of SYM in ALIST, which may be improper or cyclic; #f when
// there is none.
SCM robust_assq (SCM sym, SCM alist);
// (left . right) as reals.
SCM interval_to_scm (Interval const &i);
// The value under KEY of a list of entries that may be improper or
// cyclic; FALLBACK when there is none.
SCM robust_assq_ref (SCM key, SCM alist, SCM fallback);

// The marker that a property holds while its callback runs.
SCM calculation_in_progress_marker ();

// Notes WHERE as the place that gave PROC as a grob property (an
// override), for the errors of the callback at grobs without a cause of
// their own.  Per request.
void note_callback_origin (SCM proc, Input const *where);

// Offsets: callback chains and parent positioning.
SCM axis_offset_symbol (Axis a);
SCM axis_parent_positioning (Axis a);
void chain_callback (Grob *g, SCM proc, SCM sym);
void chain_offset_callback (Grob *g, SCM proc, Axis a);
void add_offset_callback (Grob *g, SCM proc, Axis a);

#ifndef get_property
// A property under a symbol interned once per use site.
#define get_property(p, name) ((p)->internal_get_property (vo_symbol2scm (name)))
#define set_property(p, name, value)                                           \
  ((p)->internal_set_property (vo_symbol2scm (name), (value)))
#endif
#define get_property_data(p, name)                                             \
  ((p)->internal_get_property_data (vo_symbol2scm (name)))
#define get_pure_property(p, name, start, end)                                 \
  ((p)->internal_get_pure_property (vo_symbol2scm (name), (start), (end)))
#define get_maybe_pure_property(p, name, pure, start, end)                     \
  ((p)->internal_get_maybe_pure_property (vo_symbol2scm (name), (pure),       \
                                          (start), (end)))
#define get_object(p, name) ((p)->internal_get_object (vo_symbol2scm (name)))
#define set_object(p, name, value)                                             \
  ((p)->internal_set_object (vo_symbol2scm (name), (value)))
#define del_property(p, name) ((p)->internal_del_property (vo_symbol2scm (name)))

#endif // GROB_HH
