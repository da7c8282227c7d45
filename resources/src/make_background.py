"""Writes background.svg beside it: the night scene, with its stars, pines and stair steps placed by formula."""

import math
import os
import random

random.seed(7)
W,H=551,301
out=[]
a=out.append
a(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">')
a('<!-- Night scene: a mushroom tower with a lit round door and a stair winding up its stalk.\n     The left half and the bottom band stay dark, for the yellow text drawn over them. -->')
a('''<defs>
  <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#03040c"/>
    <stop offset="0.45" stop-color="#0a1030"/>
    <stop offset="0.8" stop-color="#1a1d4a"/>
    <stop offset="1" stop-color="#2a2250"/>
  </linearGradient>
  <linearGradient id="shade" x1="0" y1="0" x2="1" y2="0">
    <stop offset="0" stop-color="#000000" stop-opacity="0.55"/>
    <stop offset="0.55" stop-color="#000000" stop-opacity="0.15"/>
    <stop offset="0.7" stop-color="#000000" stop-opacity="0"/>
  </linearGradient>
  <radialGradient id="moonglow" cx="0.5" cy="0.5" r="0.5">
    <stop offset="0" stop-color="#c8d4ff" stop-opacity="0.35"/>
    <stop offset="1" stop-color="#c8d4ff" stop-opacity="0"/>
  </radialGradient>
  <radialGradient id="moon" cx="0.4" cy="0.4" r="0.6">
    <stop offset="0" stop-color="#fffbe8"/>
    <stop offset="1" stop-color="#c8c4b0"/>
  </radialGradient>
  <linearGradient id="stalk" x1="0" y1="0" x2="1" y2="0">
    <stop offset="0" stop-color="#1a1826"/>
    <stop offset="0.3" stop-color="#4a4660"/>
    <stop offset="0.62" stop-color="#8a84a0"/>
    <stop offset="0.85" stop-color="#6a6682"/>
    <stop offset="1" stop-color="#2a2838"/>
  </linearGradient>
  <radialGradient id="warm" cx="430" cy="212" r="80" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="#ffb050" stop-opacity="0.75"/>
    <stop offset="0.4" stop-color="#ff8a30" stop-opacity="0.3"/>
    <stop offset="1" stop-color="#ff8a30" stop-opacity="0"/>
  </radialGradient>
  <radialGradient id="door" cx="0.5" cy="0.55" r="0.55">
    <stop offset="0" stop-color="#fff8c8"/>
    <stop offset="0.45" stop-color="#ffd070"/>
    <stop offset="1" stop-color="#e87018"/>
  </radialGradient>
  <radialGradient id="lamp" cx="0.5" cy="0.5" r="0.5">
    <stop offset="0" stop-color="#ffe9a0"/>
    <stop offset="1" stop-color="#ff9a30"/>
  </radialGradient>
  <radialGradient id="halo" cx="0.5" cy="0.5" r="0.5">
    <stop offset="0" stop-color="#ffb050" stop-opacity="0.6"/>
    <stop offset="1" stop-color="#ffb050" stop-opacity="0"/>
  </radialGradient>
  <radialGradient id="cap" cx="0.62" cy="0.25" r="0.85">
    <stop offset="0" stop-color="#b83846"/>
    <stop offset="0.35" stop-color="#8a1c2c"/>
    <stop offset="0.75" stop-color="#4a0c1c"/>
    <stop offset="1" stop-color="#22040e"/>
  </radialGradient>
  <linearGradient id="gills" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#2a1a20"/>
    <stop offset="1" stop-color="#6a4a48"/>
  </linearGradient>
  <linearGradient id="hillfar" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#141a3a"/>
    <stop offset="1" stop-color="#0a0c1e"/>
  </linearGradient>
  <linearGradient id="hillnear" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#0c0f22"/>
    <stop offset="1" stop-color="#040509"/>
  </linearGradient>
  <linearGradient id="ground" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#0a0a14"/>
    <stop offset="0.25" stop-color="#050509"/>
    <stop offset="1" stop-color="#020203"/>
  </linearGradient>
  <filter id="soft" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="1.6"/></filter>
  <filter id="blur4" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="4"/></filter>
</defs>''')
a(f'<rect width="{W}" height="{H}" fill="url(#sky)"/>')
# faint milky way band
a('<path d="M160 0 Q300 60 551 40 L551 90 Q320 110 120 0 Z" fill="#3a4080" opacity="0.10" filter="url(#blur4)"/>')
# stars
for i in range(230):
    x=random.uniform(0,W); y=random.uniform(0,215)**1.0
    y=random.uniform(0,1)**1.4*215
    r=random.choice([0.35,0.45,0.5,0.6,0.7,0.8,1.0])
    op=random.uniform(0.25,0.9)
    if x<400: op*=0.6
    col=random.choice(['#ffffff','#dde6ff','#fff4dc','#cfdcff'])
    a(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="{col}" opacity="{op:.2f}"/>')
# a few bright twinkling stars on the right
for x,y,s in [(350,36,3.2),(292,140,2.2),(540,102,2.6),(470,18,2.0),(380,150,1.8),(250,80,1.6),(120,120,1.4)]:
    op=0.9 if x>330 else 0.55
    a(f'<g opacity="{op}" fill="#eef2ff"><circle cx="{x}" cy="{y}" r="0.9"/>'
      f'<path d="M{x-s} {y} L{x} {y-0.35} L{x+s} {y} L{x} {y+0.35} Z M{x} {y-s} L{x+0.35} {y} L{x} {y+s} L{x-0.35} {y} Z"/></g>')
# moon, low on the right between the buttons
a('<circle cx="522" cy="140" r="34" fill="url(#moonglow)"/>')
a('<path d="M522 126 A14 14 0 1 0 531 150 A11 11 0 1 1 522 126 Z" fill="url(#moon)" opacity="0.92"/>')
# far hills with pines
a('<path d="M0 214 Q60 196 130 206 Q200 186 270 204 Q330 192 380 200 Q450 186 551 198 V260 H0 Z" fill="url(#hillfar)"/>')
def pine(x,y,h,col):
    w=h*0.32
    return f'<path d="M{x} {y-h} L{x+w*0.6} {y-h*0.55} L{x+w*0.35} {y-h*0.55} L{x+w} {y} L{x-w} {y} L{x-w*0.35} {y-h*0.55} L{x-w*0.6} {y-h*0.55} Z" fill="{col}"/>'
for i in range(40):
    x=random.uniform(0,551)
    if 360<x<505: continue
    base=206+random.uniform(-3,8)
    a(pine(round(x,1),round(base,1),random.uniform(9,20),'#0a0e24'))
# near hills
a('<path d="M0 232 Q80 218 170 228 Q240 220 300 230 Q360 226 400 236 L551 234 V301 H0 Z" fill="url(#hillnear)"/>')
for i in range(26):
    x=random.uniform(0,330)
    base=230+random.uniform(-2,6)
    a(pine(round(x,1),round(base,1),random.uniform(14,30),'#05060e'))
# ground
a('<rect x="0" y="238" width="551" height="63" fill="url(#ground)"/>')

cx=430
# stalk outline: slightly swelling, flared roots at the base
def stalk_r(y):  # half width at height y (y from 100 to 238)
    t=(y-100)/138
    return 21+6*t*t+ (9*max(0,(t-0.82)/0.18)**2)

# helix stair
top_y, bot_y = 116, 236
turns=2.25
N=72
steps=[]
for i in range(N):
    f0=i/N; f1=(i+0.8)/N
    th0=-0.6+f0*turns*2*math.pi; th1=-0.6+f1*turns*2*math.pi
    y0=bot_y-(bot_y-top_y)*f0; y1=bot_y-(bot_y-top_y)*f1
    steps.append((th0,th1,y0,y1))
def proj(th,rho,y):
    return cx+rho*math.sin(th), y+rho*math.cos(th)*0.28
def step_svg(th0,th1,y0,y1,front):
    r=stalk_r(y0)-1; R=r+13
    pts=[proj(th0,r,y0),proj(th0,R,y0),proj(th1,R,y0),proj(th1,r,y0)]
    rise=[proj(th0,R,y0),proj(th1,R,y0),(proj(th1,R,y0)[0],proj(th1,R,y0)[1]+4.2),(proj(th0,R,y0)[0],proj(th0,R,y0)[1]+4.2)]
    light=0.5+0.5*math.sin(th0)  # lit from the right
    if front:
        top=f'rgb({int(90+100*light)},{int(82+90*light)},{int(100+90*light)})'
        side=f'rgb({int(30+50*light)},{int(28+44*light)},{int(40+50*light)})'
    else:
        top='#1c1a28'; side='#100f18'
    s=''
    s+='<path d="M'+' L'.join(f'{x:.1f} {y:.1f}' for x,y in rise)+f' Z" fill="{side}"/>'
    s+='<path d="M'+' L'.join(f'{x:.1f} {y:.1f}' for x,y in pts)+f' Z" fill="{top}" stroke="#0c0b12" stroke-width="0.5"/>'
    return s
back=[s for s in steps if math.cos((s[0]+s[1])/2)<=0]
front=[s for s in steps if math.cos((s[0]+s[1])/2)>0]
# back steps, drawn before the stalk, higher ones first
for s in sorted(back,key=lambda s:s[2]):
    a(step_svg(*s,front=False))
# stalk
pts_l=[];pts_r=[]
for k in range(0,29):
    y=100+k*138/28
    pts_l.append((cx-stalk_r(y),y)); pts_r.append((cx+stalk_r(y),y))
d='M'+' L'.join(f'{x:.1f} {y:.1f}' for x,y in pts_l)+' Q'+f'{cx} 244 {pts_r[-1][0]:.1f} {pts_r[-1][1]:.1f} L'+' L'.join(f'{x:.1f} {y:.1f}' for x,y in reversed(pts_r))+' Z'
a(f'<path d="{d}" fill="url(#stalk)"/>')
# stone courses on the stalk
for k in range(9):
    y=112+k*14
    r=stalk_r(y)
    a(f'<path d="M{cx-r+1:.1f} {y} Q{cx} {y+r*0.28:.1f} {cx+r-1:.1f} {y}" fill="none" stroke="#1a1828" stroke-width="0.7" opacity="0.6"/>')
# warm light washing the base of the stalk
a(f'<path d="{d}" fill="url(#warm)"/>')
# front steps, lower ones last (nearer)
for s in sorted(front,key=lambda s:-s[2]):
    a(step_svg(*s,front=True))
# railing along the outer edge of the front steps
rail=[]
for s in steps:
    th=(s[0]+s[1])/2
    if math.cos(th)>0.05:
        x,y=proj(th,stalk_r(s[2])-1+13,s[2]); rail.append((x,y-7))
    else:
        rail.append(None)
seg=[]
def flush():
    if len(seg)>1:
        a('<path d="M'+' L'.join(f'{x:.1f} {y:.1f}' for x,y in seg)+'" fill="none" stroke="#9a90a8" stroke-width="0.9" opacity="0.8"/>')
for i,p in enumerate(rail):
    if p is None: flush(); seg=[]; continue
    seg.append(p)
    if i%2==0: a(f'<path d="M{p[0]:.1f} {p[1]:.1f} v7" stroke="#6a6278" stroke-width="0.7"/>')
flush()
# lanterns on the stair
for i in (10,37,62):
    s=steps[i]; th=(s[0]+s[1])/2
    if math.cos(th)>0:
        x,y=proj(th,stalk_r(s[2])+10,s[2])
        a(f'<circle cx="{x:.1f}" cy="{y-10:.1f}" r="7" fill="url(#halo)"/><circle cx="{x:.1f}" cy="{y-10:.1f}" r="1.6" fill="#ffe6a0"/>')
# windows in the stalk
for (x,y) in [(446,128),(414,168)]:
    a(f'<circle cx="{x}" cy="{y}" r="10" fill="url(#halo)"/>')
    a(f'<path d="M{x-3} {y+5} V{y-1} A3 3 0 0 1 {x+3} {y-1} V{y+5} Z" fill="url(#lamp)" stroke="#1a1010" stroke-width="0.8"/>')
# the round door with its glow, stone frame and a light path
a('<ellipse cx="430" cy="238" rx="70" ry="9" fill="#ff9a40" opacity="0.18" filter="url(#blur4)"/>')
a('<circle cx="430" cy="212" r="46" fill="url(#halo)" opacity="0.8"/>')
a('<circle cx="430" cy="212" r="20.5" fill="#2a2030" stroke="#120e16" stroke-width="1"/>')
for k in range(16):
    ang=k*2*math.pi/16
    x1=430+17*math.cos(ang); y1=212+17*math.sin(ang)
    x2=430+20.5*math.cos(ang); y2=212+20.5*math.sin(ang)
    a(f'<path d="M{x1:.1f} {y1:.1f} L{x2:.1f} {y2:.1f}" stroke="#0e0a12" stroke-width="0.8"/>')
a('<circle cx="430" cy="212" r="16.5" fill="url(#door)"/>')
a('<path d="M430 195.5 V228.5 M413.5 212 H446.5" stroke="#8a3c10" stroke-width="1.2" opacity="0.55"/>')
a('<circle cx="437" cy="214" r="1.4" fill="#7a3008"/>')
# a path of light from the door
a('<path d="M424 229 L436 229 L446 246 L414 246 Z" fill="#ffb060" opacity="0.22" filter="url(#soft)"/>')
# gills under the cap
a('<ellipse cx="430" cy="106" rx="92" ry="13" fill="url(#gills)"/>')
for k in range(-11,12):
    x=430+k*8
    a(f'<path d="M{430+k*2.2:.1f} 102 L{x:.1f} {106+12*math.sqrt(max(0,1-(k*8/92)**2)):.1f}" stroke="#1a0e14" stroke-width="0.6" opacity="0.7"/>')
# cap
a('<path d="M336 104 Q334 70 372 50 Q410 30 450 34 Q506 40 524 84 Q530 100 524 106 Q480 96 430 96 Q380 96 336 106 Z" fill="url(#cap)" stroke="#120208" stroke-width="1"/>')
# rim highlight from the moon
a('<path d="M470 38 Q512 50 523 88" fill="none" stroke="#ff9aa0" stroke-width="1.4" opacity="0.45" stroke-linecap="round"/>')
# pale spots on the cap
for (x,y,rx,ry,op) in [(380,62,9,5,0.55),(414,46,8,4,0.55),(452,50,10,5,0.6),(490,64,7,4,0.6),(356,88,6,3,0.45),(506,88,5,3,0.5),(432,74,7,3.5,0.45),(398,84,6,3,0.4),(470,82,6,3,0.45)]:
    a(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#e8d8c8" opacity="{op}"/>')
# a round window in the cap, and a chimney with a thread of smoke
a('<circle cx="468" cy="72" r="12" fill="url(#halo)"/>')
a('<circle cx="468" cy="72" r="4.6" fill="url(#lamp)" stroke="#2a0a10" stroke-width="1.2"/>')
a('<path d="M468 67.4 V76.6 M463.4 72 H472.6" stroke="#5a2010" stroke-width="0.8"/>')
a('<path d="M398 44 L399 30 H407 L408 42 Z" fill="#3a3448" stroke="#100e16" stroke-width="0.8"/>')
a('<path d="M397 30 H409 V27 H397 Z" fill="#4e4660" stroke="#100e16" stroke-width="0.7"/>')
a('<path d="M403 26 Q397 18 404 12 Q411 6 404 -2" fill="none" stroke="#8a90b0" stroke-width="2.4" opacity="0.22" filter="url(#soft)"/>')
# small glowing mushrooms at the foot of the tower
for (x,h,c) in [(388,6,'#7ae0d0'),(394,4,'#7ae0d0'),(470,5,'#a0f0b0'),(478,7,'#7ae0d0'),(484,4,'#a0f0b0')]:
    a(f'<path d="M{x} 238 V{238-h}" stroke="#3a5a58" stroke-width="1"/><ellipse cx="{x}" cy="{238-h}" rx="{h*0.6+1:.1f}" ry="{h*0.3+0.6:.1f}" fill="{c}" opacity="0.85"/>')
    a(f'<circle cx="{x}" cy="{238-h}" r="{h+2}" fill="{c}" opacity="0.12"/>')
# darken the left side, where the text goes
a(f'<rect width="{W}" height="{H}" fill="url(#shade)"/>')
a('</svg>')
open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'background.svg'), 'w').write('\n'.join(out)+'\n')
