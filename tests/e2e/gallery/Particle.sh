# Particle effect widgets (GalleryParticle): the game's fountain and embers
# run where their widgets are, and nowhere else. Sourced by
# LayerViewGallery.sh.

view particles GalleryParticle "60 widgets
60 screenshot $shots/particles.png
61 quit"
clean_end particles
[ "$(widget_of particles GalleryParticle.Fountain | awk '{ print $1, $2, $3 }')" = "ParticleEffectWidget 340.00 560.00" ] ||
    fail "particles: fountain listed as '$(widget_of particles GalleryParticle.Fountain)'"
if [ -f "$shots/particles.png" ]; then
    lit_in "$shots/particles.png" 300 440 380 570 || fail "particles: no fountain at its widget"
    lit_in "$shots/particles.png" 640 440 730 570 || fail "particles: no embers at their widget"
    # Nothing near the game area's origin (an effect placed twice, or
    # warmed up before it was placed, shows there; the cursor sits in the
    # very corner).
    lit_in "$shots/particles.png" 40 0 160 160 && fail "particles: particles near the origin"
else
    fail "particles: no screenshot"
fi
