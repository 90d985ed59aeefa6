#version 300 es
// Fog toward the lower sky colour; alpha is kept, so the grass band's fringe stays soft.
precision mediump float;

in vec2 v_texCoord;
in float v_fog;

uniform sampler2D u_texture;

out vec4 fragColor;

// Between the sky gradient's horizon cream and its blue, where the hills meet the sky.
const vec3 fogColor = vec3(0.86, 0.93, 0.89);
const float fogMax = 0.8;

void main() {
    vec4 colour = texture(u_texture, v_texCoord);
    colour.rgb = mix(colour.rgb, fogColor, v_fog * fogMax);
    fragColor = colour;
}
