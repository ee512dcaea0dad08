// Registers the photo camera and the colour-level filter under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/register.hpp"
#include "game/shell/photo_camera.hpp"

namespace game {

// The quoted names are the contract with scene data and must keep their exact spelling, including
// "CaptueCamera" and leading underscores as in "_Camera". A C++ member may be renamed freely as
// long as its string stays the same.
void register_photo_camera(engine::Registry& r) {
    // Every member that scene data may fill has its own line, so a new one must be added both to
    // the class and here. TakeScrShot is the only handler, which makes it the only method of this
    // class reachable by name.
    r.add<CaptueCamera>("CaptueCamera")
        .field("CamAnimation", &CaptueCamera::CamAnimation)
        .field("_Camera", &CaptueCamera::_Camera)
        .field("animClipUp", &CaptueCamera::animClipUp)
        .field("animClipDown", &CaptueCamera::animClipDown)
        .field("UpDown", &CaptueCamera::UpDown)
        .field("canv", &CaptueCamera::canv)
        .field("yescam", &CaptueCamera::yescam)
        .field("vsrich", &CaptueCamera::vsrich)
        .field("prosmotr", &CaptueCamera::prosmotr)
        .field("NumI", &CaptueCamera::NumI)
        .field("CameraObject", &CaptueCamera::CameraObject)
        .field("canvasObject", &CaptueCamera::canvasObject)
        .field("canvasPhotoObject", &CaptueCamera::canvasPhotoObject)
        .field("SpotLight", &CaptueCamera::SpotLight)
        .field("NameAnimUpCam", &CaptueCamera::NameAnimUpCam)
        .field("SpeedField", &CaptueCamera::SpeedField)
        .field("ImageLineWT", &CaptueCamera::ImageLineWT)
        .field("ImageShowPhoto", &CaptueCamera::ImageShowPhoto)
        .field("IconFlash", &CaptueCamera::IconFlash)
        .field("IconPhoto", &CaptueCamera::IconPhoto)
        .field("ImageBorder", &CaptueCamera::ImageBorder)
        .field("sprites", &CaptueCamera::sprites)
        .field("NumBut", &CaptueCamera::NumBut)
        .field("_AudioSource", &CaptueCamera::_AudioSource)
        .field("_AudioSourceZoom", &CaptueCamera::_AudioSourceZoom)
        .field("clipCameraUpDown", &CaptueCamera::clipCameraUpDown)
        .field("clipClipShot", &CaptueCamera::clipClipShot)
        .field("clipCamBut", &CaptueCamera::clipCamBut)
        .field("clipCamZoom", &CaptueCamera::clipCamZoom)
        .field("stZ", &CaptueCamera::stZ)
        .field("stZ2", &CaptueCamera::stZ2)
        .field("_CharacterController", &CaptueCamera::_CharacterController)
        .field("CountScreen", &CaptueCamera::CountScreen)
        .handler("TakeScrShot", &CaptueCamera::TakeScrShot);
    // The colours and their levels are separate fields: Yellow goes with YellowLevel, and likewise
    // for Cyan and Magenta. Scene data must therefore set both halves of a pair. No handler is
    // registered, so nothing on this class can be called by name.
    r.add<RegularPost>("RegularPost")
        .field("curShader", &RegularPost::curShader)
        .field("Yellow", &RegularPost::Yellow)
        .field("Cyan", &RegularPost::Cyan)
        .field("Magenta", &RegularPost::Magenta)
        .field("YellowLevel", &RegularPost::YellowLevel)
        .field("CyanLevel", &RegularPost::CyanLevel)
        .field("MagentaLevel", &RegularPost::MagentaLevel);
}

} // namespace game
