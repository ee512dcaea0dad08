// An occlusion portal holds only its open flag; nothing is drawn headless.
#include "engine/render/occlusion_portal.hpp"
