// A GStreamer plugin for the e2e tests: one camera and one microphone that exist on any machine.
// The display of the tests has no capture hardware, and the web engine asks the shell's
// permission policy about a camera or a microphone only when such a device exists. Loaded into
// the shell under test through GST_PLUGIN_PATH; the devices stream test patterns and tones.
#include <gst/gst.h>

namespace {

// Property under which make_device stores an element factory name and create_element finds it
// again.
constexpr const char kElementKey[] = "harness.element";

// The parent struct must come first in this and the next three structs, because GObject casts
// between a type and its parent by address.
struct HarnessDevice {
  GstDevice parent;
};
struct HarnessDeviceClass {
  GstDeviceClass parent_class;
};
struct HarnessProvider {
  GstDeviceProvider parent;
};
struct HarnessProviderClass {
  GstDeviceProviderClass parent_class;
};

// Called by GStreamer when an application opens the device. The properties are a copy owned here,
// and the factory name points into them, so they are freed only after the element is made. The
// result is null when the factory is not installed.
GstElement* create_element(GstDevice* device, const gchar* name) {
  GstStructure* props = gst_device_get_properties(device);
  GstElement* element = gst_element_factory_make(gst_structure_get_string(props, kElementKey), name);
  gst_structure_free(props);
  // A live source produces data at clock speed, as real capture hardware does; the test sources
  // are not live by default.
  if (element != nullptr) g_object_set(element, "is-live", TRUE, nullptr);
  return element;
}

void device_class_init(gpointer klass, gpointer) {
  static_cast<GstDeviceClass*>(klass)->create_element = create_element;
}

// The static local registers the type on the first call only, as GObject refuses a second type of
// the same name.
GType device_type() {
  static GType type = g_type_register_static_simple(
      GST_TYPE_DEVICE, "HarnessCaptureDevice", sizeof(HarnessDeviceClass), device_class_init,
      sizeof(HarnessDevice), nullptr, GTypeFlags{});
  return type;
}

// element names the factory that create_element will use for this device.
GstDevice* make_device(const char* name, const char* device_class, const char* caps_text,
                       const char* element) {
  GstCaps* caps = gst_caps_from_string(caps_text);
  GstStructure* props = gst_structure_new("harness-device", kElementKey, G_TYPE_STRING, element,
                                          nullptr);
  gpointer device = g_object_new(device_type(), "display-name", name, "device-class",
                                 device_class, "caps", caps, "properties", props, nullptr);
  // The device holds its own reference to the caps and its own copy of the properties, so the
  // local ones are released.
  gst_caps_unref(caps);
  gst_structure_free(props);
  return static_cast<GstDevice*>(device);
}

// Builds new device objects on each call and hands the list to the caller. g_list_append returns
// the head, which must be stored because the list starts out null.
GList* probe(GstDeviceProvider*) {
  GList* devices = nullptr;
  devices = g_list_append(
      devices, make_device("Harness Camera", "Video/Source",
                           "video/x-raw, format=(string)I420, width=(int)[ 1, 1920 ], "
                           "height=(int)[ 1, 1080 ], framerate=(fraction)[ 1/1, 60/1 ]",
                           "videotestsrc"));
  devices = g_list_append(
      devices, make_device("Harness Microphone", "Audio/Source",
                           "audio/x-raw, format=(string)S16LE, layout=(string)interleaved, "
                           "rate=(int)[ 8000, 96000 ], channels=(int)[ 1, 2 ]",
                           "audiotestsrc"));
  return devices;
}

// Only probe is set, with no start or stop, so the provider gives a fixed list and announces no
// devices coming or going.
void provider_class_init(gpointer klass, gpointer) {
  auto* provider_class = static_cast<GstDeviceProviderClass*>(klass);
  provider_class->probe = probe;
  // The static variant keeps the pointers without copying, so these strings must outlive the
  // class; literals do.
  gst_device_provider_class_set_static_metadata(provider_class, "Harness capture devices",
                                                "Source/Audio/Video",
                                                "A test camera and microphone", "e2e harness");
}

GType provider_type() {
  static GType type = g_type_register_static_simple(
      GST_TYPE_DEVICE_PROVIDER, "HarnessCaptureProvider", sizeof(HarnessProviderClass),
      provider_class_init, sizeof(HarnessProvider), nullptr, GTypeFlags{});
  return type;
}

// Runs when the plugin is loaded; returning FALSE makes the load fail.
gboolean plugin_init(GstPlugin* plugin) {
  return gst_device_provider_register(plugin, "harnesscapture", GST_RANK_PRIMARY,
                                      provider_type());
}

}  // namespace

// GST_PLUGIN_DEFINE uses PACKAGE in its expansion, so it must be defined first.
#define PACKAGE "harness"
// The plugin name is part of the exported descriptor symbol, which GStreamer derives from the
// library's file name, so the two must agree.
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, harnesscapture,
                  "Test capture devices of the e2e harness", plugin_init, "1.0", "LGPL",
                  "harness", "local")
